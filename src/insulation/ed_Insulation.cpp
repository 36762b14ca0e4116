/*
 * Edits surface, body and profile insulation: what it is laid on, its borders, the bodies
 * subtracted from it, its type, material and thickness. The parameter object of the first
 * insulation is looked up anew for each operation, and without one the getters give a neutral
 * value. A new object starts from the kind's last-used values, which CreateObject stores back only
 * after a successful build. The kinds join in through hooks for their configuration, their copied
 * values and the references they are laid on. A profile insulation also has a current schema file,
 * fitted again to its profiles when the schema or the thickness changes.
 */
#include "insulation/ed_Insulation.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <system_error>
#include <tuple>

#include "core/Ferrolan.h"
#include "core/FerrolanGlobalFunc.h"
#include "core/ObjectKinds.h"
#include "gemkern/SolidMaker.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ShapeMng.h"
#include "mardune/SpcSyncParamStruct.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ZelkorApplModel.h"
#include "plates/SheetObjectFinishing.h"
#include "res/Ferrolan_res.h"
#include "zkapi/builders.h"
#include "zkapi/construction.h"

namespace {

constexpr int kNonStandardMaterialText = 13857;
constexpr double kFallbackDensity = 7.856;  // g/cm3, when the first object cannot be read
// The schema variable through which GiveSchema passes the insulation's thickness.
constexpr const wchar_t* kThicknessVariable = L"t";

// A null object gives a default reference; ChangeFaceGroup recognises such a reference by its zero
// object number and skips it.
zkapi::ObjectRef RefOf(const IModelObjectPtr& object) { return object ? object->GetRef() : zkapi::ObjectRef(); }

// Removes the entry at the index from a list; false when it is past the end.
template <class T>
bool EraseAt(std::vector<T>& list, std::size_t index) {
  // Tested first because erasing past the end of a vector is undefined. The callers rely on the
  // false to leave the stored list unwritten.
  if (index >= list.size()) return false;
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

// Copies one way, from the configuration to the object. A setting added to the structure reaches
// new insulation only if it gets a line here.
void ApplySpcSettings(ISpcSynchronizeParam& spc, const SpcSyncParamStruct& values) {
  spc.SetLengthAdd(values.m_lengthAdd);
  spc.SetThickAdd(values.m_thickAdd);
  spc.SetThicknessLengthUnit(values.m_thicknessLengthUnit);
  spc.SetMassAdd(values.m_massAdd);
  spc.SetMassUnit(values.m_massUnit);
  spc.SetSectionNum(values.m_sectionNum);
  spc.SetSectionName(values.m_sectionName);
  spc.SetAddNameUnit(values.m_addNameUnit);
  spc.SetSquareUnit(values.m_squareUnit);
  spc.SetValueType(values.m_valueType);
  spc.SetRounding(values.m_rounding);
  spc.SetRoundingMass(values.m_roundingMass);
}

// Whether two solids meet (share volume or touch); the boxes first.
bool SolidsMeet(const MbSolid& first, const MbSolid& second) {
  // The boxes rule out most distant bodies cheaply, so the exact test of two solids runs only for
  // those whose boxes overlap.
  return first.GetBoundingBox().Intersects(second.GetBoundingBox()) && IsSolidsIntersection(first, second);
}

// What the interference search compares: the insulation's solid in the top
// part's coordinates, and the objects it never takes (the insulation itself
// and what it is laid on).
struct InterferenceSearch {
  IZelkorDocument3DPtr document;
  SPtr<MbSolid> layer;
  // Object numbers only, so excluding one number leaves out the whole object with its bodies and
  // faces.
  std::vector<std::uint32_t> excluded;
};

// Appends the solid bodies of the part that meet the insulation's solid,
// then those of the parts placed in it, depth first; each part's bodies are
// carried into the top part's coordinates by its placement.
void CollectInterferenceBodies(const InterferenceSearch& search, const IPartPtr& top, const IPartPtr& current,
                               InsulationRefList& hits) {
  if (!current) return;
  MbMatrix3D toTop;
  // The placement is taken straight from this part to the top one, not multiplied up level by
  // level, so the recursion has no matrix to pass on.
  ZelkorAppl::GetMatrixFromTo(search.document, current, top, toTop);
  for (const IModelObjectPtr& object : current->GetModelObjects()) {
    if (!object || std::ranges::find(search.excluded, object->GetRef().object) != search.excluded.end()) continue;
    for (const IBodyPtr& body : ZelkorAppl::GetResultBodies(object, true)) {
      SPtr<MbSolid> solid = body ? zkapi::GetBodySolid(body) : nullptr;
      if (solid && !toTop.IsSingle()) {
        // Transform changes the solid in place, so a copy is moved and the body's own geometry
        // stays as it is. A part that lies in the top part's coordinates already needs no copy.
        solid = solid->Duplicate();
        // A solid that cannot be carried over is passed by, and the search goes on with the next
        // body.
        if (!solid->Transform(toTop)) continue;
      }
      if (solid && SolidsMeet(*search.layer, *solid)) hits.push_back(body->GetRef());
    }
  }
  // The top part stays the same through the recursion, because the insulation's solid is in its
  // coordinates.
  for (const IPartPtr& sub : ZelkorAppl::GetPartCollectionEx(current)) CollectInterferenceBodies(search, top, sub, hits);
}

// Faces in the order of their references, each with its point.
struct RefLess {
  // Compares object, then body, then face, then edge, each deciding only when those before it are
  // equal: object 5, body 1, face 9 comes before object 5, body 2, face 1.
  bool operator()(const zkapi::ObjectRef& a, const zkapi::ObjectRef& b) const {
    return std::tie(a.object, a.body, a.face, a.edge) < std::tie(b.object, b.body, b.face, b.edge);
  }
};
using FacePoints = std::map<zkapi::ObjectRef, MbCartPoint, RefLess>;

// Adds a group of faces to the listed ones (a face listed already keeps its
// point) or removes them.
void ChangeFaceGroup(bool add, const std::vector<IFacePtr>& group, FacePoints& listed) {
  for (const IFacePtr& face : group) {
    const zkapi::ObjectRef ref = RefOf(IModelObjectPtr(face));
    if (ref.object == 0) continue;
    // A face added as part of a group was not picked by a ray, so its point is (0, 0). emplace
    // does nothing for a key already present, which is how a listed face keeps its point.
    if (add)
      listed.emplace(ref, MbCartPoint(0.0, 0.0));
    else
      listed.erase(ref);
  }
}

// The surface parameters of the place where the pick's ray first meets the
// face's surface; (0, 0) when it misses.
MbCartPoint FacePointOfPick(const IFacePtr& face, const std::optional<MbAxis3D>& pickAxis) {
  MbCartPoint point(0.0, 0.0);
  const SPtr<MbFace> math = pickAxis ? zkapi::MathFaceOf(IModelObjectPtr(face)) : nullptr;
  if (!math) return point;
  std::vector<MbCartPoint3D> hits;
  math->IntersectLine(*pickAxis, hits);
  // The hit is a point in space; projecting it onto the face writes the two surface parameters
  // into the point returned.
  if (!hits.empty()) math->NearPointProjection(hits.front(), point.x, point.y);
  return point;
}

}  // namespace

// ---------------------------------------------------------------- solids

SPtr<MbSolid> InsulationSolidResult::GetShapeSolid(std::uint32_t number) const {
  // A number without a solid gives null, so callers can walk a range that has gaps.
  const auto found = solidsByUint.find(number);
  return found != solidsByUint.end() ? found->second : nullptr;
}

void InsulationSolidResult::AddSolid(std::uint32_t number, SPtr<MbSolid> solid) {
  // A number already in use has its solid replaced; a caller that wants to keep it takes the
  // number from GenerateSolidNum.
  solidsByUint[number] = std::move(solid);
}

// Gives a number not in use, normally one above the highest: none gives 0, and {0, 1, 4} gives 5,
// the gap being left alone. Only when the highest number is the largest possible one are gaps
// used, from the lowest up: {0, 1, 3, largest} gives 2.
std::uint32_t InsulationSolidResult::GenerateSolidNum() const {
  if (solidsByUint.empty()) return 0;
  const std::uint32_t highest = solidsByUint.rbegin()->first;
  if (highest != std::numeric_limits<std::uint32_t>::max()) return highest + 1;
  std::uint32_t free = 0;
  for (const auto& kept : solidsByUint) {
    // The keys come in ascending order, so the first one that differs from the count marks the
    // first gap.
    if (kept.first != free) break;
    ++free;
  }
  return free;
}

// ---------------------------------------------------------------- vocabulary

const InsulationType* InsulationTypesEditor::FindType(const std::wstring& type) const {
  // An empty type name finds nothing, even if the vocabulary should hold an entry with an empty
  // name. Other names must match exactly, and the first match is taken.
  if (type.empty()) return nullptr;
  for (const InsulationType& entry : m_types.m_types)
    if (std::get<0>(entry) == type) return &entry;
  return nullptr;
}

// The names are added after whatever the list already holds, as in the two methods below; the
// caller passes an empty list for a fresh one.
void InsulationTypesEditor::GetInsulationTypes(std::vector<std::wstring>& types) const {
  for (const InsulationType& entry : m_types.m_types) types.push_back(std::get<0>(entry));
}

void InsulationTypesEditor::GetInsulationMaterials(const std::wstring& type,
                                                   std::vector<std::wstring>& materials) const {
  if (const InsulationType* entry = FindType(type))
    for (const InsulationMaterial& material : std::get<1>(*entry)) materials.push_back(material.first);
}

void InsulationTypesEditor::GetInsulationKnots(const std::wstring& type, std::vector<std::wstring>& knots) const {
  if (const InsulationType* entry = FindType(type))
    knots.insert(knots.end(), std::get<2>(*entry).begin(), std::get<2>(*entry).end());
}

// Both names must match. An unknown type or material gives 0.0, which SetInsulationMaterial then
// stores as the density.
double InsulationTypesEditor::GetDensity(const std::wstring& type, const std::wstring& material) const {
  if (const InsulationType* entry = FindType(type))
    for (const InsulationMaterial& candidate : std::get<1>(*entry))
      if (candidate.first == material) return candidate.second;
  return 0.0;
}

void InsulationTypesEditor::SetInsulationType(const std::wstring& type) {
  if (const IInsulationObjectParamPtr params = FirstInsulation()) params->SetType(type);
}

void InsulationTypesEditor::GetInsulationType(std::wstring& type) {
  if (const IInsulationObjectParamPtr params = FirstInsulation()) type = params->GetType();
}

void InsulationTypesEditor::SetInsulationMaterial(const std::wstring& material) {
  if (const IInsulationObjectParamPtr params = FirstInsulation())
    params->SetMaterial(material, GetDensity(params->GetType(), material));
}

void InsulationTypesEditor::GetInsulationMaterial(std::wstring& material) {
  double density = 0.0;
  if (const IInsulationObjectParamPtr params = FirstInsulation()) params->GetMaterial(material, density);
}

void InsulationTypesEditor::SetInsulationKnot(const std::wstring& knot) {
  if (const IInsulationObjectParamPtr params = FirstInsulation()) params->SetKnot(knot);
}

void InsulationTypesEditor::GetInsulationKnot(std::wstring& knot) {
  if (const IInsulationObjectParamPtr params = FirstInsulation()) knot = params->GetKnot();
}

// ---------------------------------------------------------------- shared

InsulationEditor::InsulationEditor(std::shared_ptr<ShapeMng> owner, bool editProc)
    : FerrolanShapeEditor(std::move(owner), editProc) {
  // The vocabulary of types, materials and knots is read once, when the editor is made; without a
  // work configuration nothing is read.
  if (const FerrolanConfigPtr config = GetWorkConfig()) m_types.InitByPath(config->m_insulationPath);
}

// An index past the last object gives an empty pointer, as does an object whose parameters are not
// those of an insulation. Callers therefore test the result and need no check of the index.
IInsulationObjectParamPtr InsulationEditor::InsulationAt(std::size_t index) {
  return IInsulationObjectParamPtr(index < GetObjectsCount() ? GetObjectParam(std::uint64_t{index}) : IAPIObjectPtr());
}

IInsulationObjectParamPtr InsulationEditor::FirstInsulation() { return InsulationAt(0); }

// False means that no object was made. Without a configuration or insulation parameters the object
// stays, named but without the last-used values, and the result is still true.
bool InsulationEditor::CreateNewObjectByConfig() {
  if (!CreateNewObject()) return false;
  // The object just created is the last in the list; the count is at least one here, so the
  // subtraction cannot wrap.
  const std::size_t last = GetObjectsCount() - 1;
  const IModelObjectPtr object = GetObjectByIndex(last);
  object->SetName(LoadStr(ObjectNameText()));
  const FerrolanConfigPtr config = GetWorkConfig();
  InsulationCfg* kind = KindConfig();
  const IInsulationObjectParamPtr params = InsulationAt(last);
  if (!config || !kind || !params) return true;
  params->SetType(kind->m_type);
  // The density comes from the stored values and is not looked up in the vocabulary, so it is the
  // one the last insulation was built with.
  params->SetMaterial(kind->m_material, kind->m_density);
  params->SetKnot(kind->m_knot);
  SetDisplayBodyName(kind->m_displayName);
  params->SetThick(kind->m_thick);
  // The values that only one kind has, such as simplify for a surface insulation, are set by that
  // kind's override.
  ApplyKindConfig(*kind);
  UserObjectParam& entry = GetWorkObjects()[last];
  std::uint32_t layerColor = 0;
  // Only the success of the lookup counts: the colour it writes is not used, because the record is
  // merely marked as taking the layer's colour.
  const bool layer = config->m_layersColorCfg.getUseLayers() &&
                     config->m_layersColorCfg.getLayerColorByCommand(static_cast<std::uint32_t>(GetEditCommand()),
                                                                      layerColor);
  // The layer's colour goes before the source object's, and that before the insulation's own.
  entry.m_useColorType = layer ? UserObjectParam::useLayerColor
                               : (kind->m_sourceColor ? UserObjectParam::useSourceColor : UserObjectParam::useOwnColor);
  // Kept whichever colour is in use, so the insulation's own colour is known when the choice
  // changes.
  entry.m_color = kind->m_color;
  SetUseMaterial(kind->m_useMaterial);
  if (const ISpcSynchronizeParamPtr spc = params->GetSpcSynchronizeParam()) ApplySpcSettings(*spc, config->GetSPCParam());
  return true;
}

namespace {
// The insulation properties of the plug-in's library the document's cache
// holds before insulation is built.
constexpr std::array<std::int64_t, 8> kInsulationPropertyIds = {
    150685631784, 148839451574, 149352252702, 383158350985, 357660197096, 357767397197, 377826912698, 370915090018};
}  // namespace

// The reverse of CreateNewObjectByConfig, reading the first insulation. CreateObject calls it
// after a successful build, so a rejected value does not become the next default.
void InsulationEditor::StoreConfig(InsulationCfg& kind) {
  const IInsulationObjectParamPtr first = FirstInsulation();
  const FerrolanConfigPtr config = GetWorkConfig();
  if (!first || !config) return;
  kind.m_type = first->GetType();
  first->GetMaterial(kind.m_material, kind.m_density);
  kind.m_knot = first->GetKnot();
  kind.m_thick = first->GetThick();
  GetDisplayBodyName(kind.m_displayName);
  kind.m_useMaterial = GetUseMaterial();
  // This switch goes into the shared metal structure settings of the configuration, not into the
  // kind's own.
  config->m_metalStructParam.m_createSPCObject = GetCreateSpcObj();
  kind.m_sourceColor = GetUseColorType(0) == UserObjectParam::useSourceColor;
  kind.m_color = GetColor(0);
  StoreKindConfig(kind);
}

bool InsulationEditor::CreateObject() {
  // Every object's mass from the first object's material (kg/m3 to g/cm3).
  SheetBuild build;
  // These values stand when there is no insulation to read; the name and density are replaced
  // below when there is one.
  build.material = {LoadStr(kNonStandardMaterialText), L"", kFallbackDensity};
  if (const IInsulationObjectParamPtr first = FirstInsulation()) {
    // Preset to the fallback in kg/m3, 7.856 / 0.001 = 7856, so that a density left unwritten
    // comes back as 7.856 g/cm3 after the conversion. A material of 100 kg/m3 becomes 0.1.
    double density = kFallbackDensity / 0.001;
    first->GetMaterial(build.material.name, density);
    build.material.density = density * 0.001;
  }
  build.section = GetSectionNum();
  build.cachedProperties = kInsulationPropertyIds;
  // The base class's build is passed in for BuildSheetObjects to call. The qualified name matters:
  // an unqualified call would enter this override again without end.
  if (!BuildSheetObjects(*this, build, [this] { return FerrolanShapeEditor::CreateObject(); })) return false;
  // Only values that built start the next insulation.
  if (InsulationCfg* kind = KindConfig()) StoreConfig(*kind);
  return true;
}

double InsulationEditor::GetThick() {
  const IInsulationObjectParamPtr params = FirstInsulation();
  return params ? params->GetThick() : 0.0;
}

// Reaches the first insulation only. ProfileInsulationEditor adds the refitting of the schema to
// this.
void InsulationEditor::SetThick(double thick) {
  if (const IInsulationObjectParamPtr params = FirstInsulation()) params->SetThick(thick);
}

std::uint32_t InsulationEditor::GetSectionNum() {
  const IInsulationObjectParamPtr params = FirstInsulation();
  const ISpcSynchronizeParamPtr spc = params ? params->GetSpcSynchronizeParam() : nullptr;
  // kNoSpcSection stands both for no insulation and for an insulation without specification
  // settings.
  return spc ? spc->GetSectionNum() : kNoSpcSection;
}

void InsulationEditor::SetSpcSectionNumber(std::uint32_t section) {
  // The section goes to each edited insulation, unlike the type, material and thickness, which go
  // to the first.
  for (std::size_t i = 0; i < GetObjectsCount(); ++i) {
    if (const IInsulationObjectParamPtr params = InsulationAt(i)) SetSpcSection(params->GetSpcSynchronizeParam(), section);
  }
}

std::wstring InsulationEditor::NameOf(const zkapi::ObjectRef& ref) {
  std::wstring name;
  // The reference is resolved at each call, so the name follows the object's present state; the
  // returned flag is what IsMissing uses.
  ListedObjectName(ZelkorAppl::FindObject(GetDocument(), ref), name);
  return name;
}

bool InsulationEditor::IsMissing(const zkapi::ObjectRef& ref) {
  std::wstring name;
  return ListedObjectName(ZelkorAppl::FindObject(GetDocument(), ref), name);
}

// Copies the values of another insulation into the first edited one. False means that the source
// is not an insulation or that there is nothing to copy into; a source of another kind still gives
// the values all kinds share.
bool InsulationEditor::TakeValuesOf(const IModelObjectPtr& source) {
  const IUserObject3DPtr user(source);
  const IInsulationObjectParamPtr from(user ? user->GetParameterObject() : IAPIObjectPtr());
  const IInsulationObjectParamPtr to = FirstInsulation();
  if (!from || !to) return false;
  // Picking the edited insulation itself counts as success and changes nothing. Both pointers are
  // brought to the same interface first, so that the comparison is one of objects.
  if (IAPIObjectPtr(from).get() == IAPIObjectPtr(to).get()) return true;
  to->SetType(from->GetType());
  std::wstring material;
  double density = 0.0;
  from->GetMaterial(material, density);
  // Name and density are taken together from the source, so a material missing from the vocabulary
  // keeps its density.
  to->SetMaterial(material, density);
  if (const IShapeObjectParamPtr shape{from}) {
    SetDisplayBodyName(shape->GetDisplayName());
    SetUseMaterial(shape->GetUseMaterial());
  }
  if (const ISpcSynchronizeParamPtr spc = from->GetSpcSynchronizeParam()) SetSpcSectionNumber(spc->GetSectionNum());
  // The marking and the bill-of-materials switch are kept on the bodies.
  SetMarking(GetMarkingOfBodies(source));
  if (const IBodyPtr body = ZelkorAppl::GetBodyObj(source)) SetCreateSpcObj(ZelkorAppl::GetBodyCreateSpcObject(body));
  // Must stay before SetThick: for a profile insulation this only makes the source's schema
  // current, and SetThick then fits that schema to the profiles.
  TakeKindValuesOf(from);
  SetThick(from->GetThick());
  // The source's knot, also over the one a profile insulation's schema gave
  // with the thickness.
  to->SetKnot(from->GetKnot());
  return true;
}

// Keeps a selected row on the same entry after a removal; count is the number of entries left.
// With row 3 selected, row 1 removed and three entries left the result is 2; row 0 stays 0. A
// removed row, or one outside the list, gives kNone.
std::size_t InsulationEditor::IndexAfterRemoval(std::size_t current, std::size_t removed, std::size_t count) {
  if (current == kNone || current == removed) return kNone;
  if (current > removed) --current;
  return current < count ? current : kNone;
}

// ---- borders

bool InsulationEditor::AddOrRemoveBorderItem(const IModelObjectPtr& item) {
  // The parameter object decides between adding and removing; here a null item or a missing
  // insulation is answered with false.
  const IInsulationObjectParamPtr params = FirstInsulation();
  return params && item && params->AddOrRemoveBorderItem(IAPIObjectPtr(item));
}

void InsulationEditor::GetBorderItemsNames(std::vector<std::wstring>& names) {
  const IInsulationObjectParamPtr params = FirstInsulation();
  if (!params) return;
  std::vector<zkapi::ObjectRef> items;
  std::vector<double> offsets;
  std::vector<bool> orients;
  params->GetBorderItems(items, offsets, orients);
  // One name for each border, in stored order, so a position in this list can serve as the index
  // the methods below take.
  for (const zkapi::ObjectRef& ref : items) names.push_back(NameOf(ref));
}

std::size_t InsulationEditor::GetBorderItemsCount() {
  std::vector<std::wstring> names;
  GetBorderItemsNames(names);
  return names.size();
}

// Fills the three lists and tells whether the entry at the index can be used. Items, offsets and
// orientations are matched by position, so lists of unequal length are refused: three items with
// two offsets give false, and the callers then write nothing.
bool InsulationEditor::BorderListsInStep(std::vector<zkapi::ObjectRef>& items, std::vector<double>& offsets,
                                         std::vector<bool>& orients, std::size_t index) {
  const IInsulationObjectParamPtr params = FirstInsulation();
  if (!params) return false;
  params->GetBorderItems(items, offsets, orients);
  // A surface insulation keeps no orientations.
  const bool oriented = !ISurfaceInsulationObjectParamPtr(params);
  return index < items.size() && offsets.size() == items.size() && (!oriented || orients.size() == items.size());
}

void InsulationEditor::RemoveBorderItemByIndex(std::size_t index) {
  std::vector<zkapi::ObjectRef> items;
  std::vector<double> offsets;
  std::vector<bool> orients;
  if (!BorderListsInStep(items, offsets, orients, index)) return;
  EraseAt(items, index);
  EraseAt(offsets, index);
  // For a surface insulation without orientations this finds no entry and does nothing.
  EraseAt(orients, index);
  // The pointer needs no test, since BorderListsInStep has just answered true, which it does only
  // with an insulation present.
  FirstInsulation()->SetBorderItems(items, offsets, orients);
}

void InsulationEditor::SetBorderOffsetByIndex(std::size_t index, double offset) {
  std::vector<zkapi::ObjectRef> items;
  std::vector<double> offsets;
  std::vector<bool> orients;
  if (!BorderListsInStep(items, offsets, orients, index)) return;
  // A single offset cannot be set alone, so the lists are read, one value is changed and the whole
  // set is written back.
  offsets[index] = offset;
  FirstInsulation()->SetBorderItems(items, offsets, orients);
}

double InsulationEditor::GetBorderOffsetByIndex(std::size_t index) {
  std::vector<zkapi::ObjectRef> items;
  std::vector<double> offsets;
  std::vector<bool> orients;
  return BorderListsInStep(items, offsets, orients, index) ? offsets[index] : 0.0;
}

void InsulationEditor::SetBorderOrientByIndex(std::size_t index, bool orient) {
  std::vector<zkapi::ObjectRef> items;
  std::vector<double> offsets;
  std::vector<bool> orients;
  // BorderListsInStep lets a surface insulation through with an empty orientation list, so the
  // length is tested again before writing by index.
  if (!BorderListsInStep(items, offsets, orients, index) || orients.size() != items.size()) return;
  orients[index] = orient;
  FirstInsulation()->SetBorderItems(items, offsets, orients);
}

bool InsulationEditor::GetBorderOrientByIndex(std::size_t index) {
  std::vector<zkapi::ObjectRef> items;
  std::vector<double> offsets;
  std::vector<bool> orients;
  // The range check stands before the access for the same reason: a surface insulation answers
  // false instead of reading past its empty list.
  return BorderListsInStep(items, offsets, orients, index) && index < orients.size() && orients[index];
}

// ---- subtracted bodies

bool InsulationEditor::AddOrRemoveSubstractedBody(const IBodyPtr& body) {
  const IInsulationObjectParamPtr params = FirstInsulation();
  return params && body && params->AddOrRemoveSubstractedBody(IAPIObjectPtr(body));
}

void InsulationEditor::GetSubstractedBodiesNames(std::vector<std::wstring>& names) {
  if (const IInsulationObjectParamPtr params = FirstInsulation())
    for (const zkapi::ObjectRef& ref : params->GetSubstractedBodies()) names.push_back(NameOf(ref));
}

void InsulationEditor::GetSubstractedBodies(std::vector<IBodyPtr>& bodies) {
  // One pointer is added for each reference, empty when what is found is not a body, so positions
  // agree with GetSubstractedBodiesNames. Callers have to test each pointer.
  if (const IInsulationObjectParamPtr params = FirstInsulation())
    for (const zkapi::ObjectRef& ref : params->GetSubstractedBodies())
      bodies.push_back(IBodyPtr(ZelkorAppl::FindObject(GetDocument(), ref)));
}

void InsulationEditor::RemoveSubstractedBodyByIndex(std::size_t index) {
  const IInsulationObjectParamPtr params = FirstInsulation();
  if (!params) return;
  InsulationRefList bodies = params->GetSubstractedBodies();
  // Written back only when an entry was removed; an index past the end leaves the insulation
  // untouched.
  if (EraseAt(bodies, index)) params->SetSubstractedBodies(bodies);
}

void InsulationEditor::ResetSubstractedBodies(const std::vector<IBodyPtr>& bodies) {
  const IInsulationObjectParamPtr params = FirstInsulation();
  if (!params) return;
  InsulationRefList refs;
  for (const IBodyPtr& body : bodies) refs.push_back(RefOf(IModelObjectPtr(body)));
  // Replaces the whole list and adds nothing to the former one, so an empty argument clears the
  // subtractions.
  params->SetSubstractedBodies(refs);
}

bool InsulationEditor::GetPhantomBodies(SolidKeeperResult& result) {
  if (!FirstInsulation()) return false;
  // A preview of the first insulation's record.
  UserObjectParam& entry = GetWorkObjects()[0];
  // The old preview and its solids are cleared before the new one is drawn, otherwise solids of an
  // earlier state could be collected below.
  ClearPhantom(entry);
  SetResultNull();
  if (!ShowPhantom(entry)) return false;
  // The editor's solids are read from 1 up, and numbers without a solid are passed over. The
  // result numbers them itself: solids 1 and 3 put into an empty InsulationSolidResult become 0
  // and 1.
  for (std::uint32_t number = 1; number < GenerateSolidNum(); ++number)
    if (SPtr<MbSolid> solid = GetShapeSolid(number)) result.AddSolid(result.GenerateSolidNum(), solid);
  return true;
}

// Finds the bodies the first insulation runs into and makes them its subtracted bodies, replacing
// the former list. It builds a preview, takes its solid and compares that with the solids of the
// work part and the parts placed in it. False means no insulation or no preview.
bool InsulationEditor::SearchInterferenceBodies() {
  const IInsulationObjectParamPtr params = FirstInsulation();
  if (!params) return false;
  // Emptied first so that the preview is uncut: a solid already cut by a body might no longer meet
  // it, and that body would drop out of the list. After a failed preview the list stays empty.
  params->SetSubstractedBodies({});
  InsulationSolidResult phantom;
  if (!GetPhantomBodies(phantom)) return false;
  // An insulation made of several solids (or none) gets no subtractions.
  if (phantom.solidsByUint.size() != 1 || !phantom.solidsByUint.begin()->second) return true;
  InterferenceSearch search{GetDocument(), phantom.solidsByUint.begin()->second, {RefOf(GetObjectByIndex(0)).object}};
  // What the insulation is laid on touches it by nature and would otherwise be found each time.
  for (const zkapi::ObjectRef& base : BaseRefs()) search.excluded.push_back(base.object);
  InsulationRefList hits;
  const IPartPtr part = GetWorkPart();
  // The work part is both the top and the starting part, so the hits are judged in the coordinates
  // of the preview.
  CollectInterferenceBodies(search, part, part, hits);
  params->SetSubstractedBodies(hits);
  return true;
}

// ---------------------------------------------------------------- surface

std::wstring SurfaceInsulationEditor::GetWorkObjectGuid() const { return SURFACEINSULATION_GUID; }
int SurfaceInsulationEditor::GetEditCommand() const { return EDIT_CMD_SURFACE_INSULATION; }
int SurfaceInsulationEditor::ObjectNameText() const { return IDS_SURFACE_INSULATION_OBJECT_NAME; }

// The pointer leads into the work configuration itself, so what StoreConfig writes through it
// changes the stored settings. Without a configuration it is null, and callers test for that.
InsulationCfg* SurfaceInsulationEditor::KindConfig() {
  const FerrolanConfigPtr config = GetWorkConfig();
  return config ? &config->GetSurfaceInsulationParam() : nullptr;
}

void SurfaceInsulationEditor::ApplyKindConfig(const InsulationCfg& config) {
  // The cast is sound because KindConfig of this class returns the surface settings, the only ones
  // to be passed here.
  const auto& surface = static_cast<const SurfaceInsulationCfg&>(config);
  SetThickDir(surface.m_thickDir);
  SetSimplify(surface.m_simplify);
}

void SurfaceInsulationEditor::StoreKindConfig(InsulationCfg& config) {
  auto& surface = static_cast<SurfaceInsulationCfg&>(config);
  surface.m_thickDir = GetThickDir();
  surface.m_simplify = GetSimplify();
}

void SurfaceInsulationEditor::TakeKindValuesOf(const IInsulationObjectParamPtr& source) {
  const ISurfaceInsulationObjectParamPtr surface(source);
  // A source of another kind has no direction or simplify switch of this sort to give, so both
  // stay as they are.
  if (!surface) return;
  // A layer on both sides is not made by the panel.
  if (surface->GetThickDir() != itd_both) SetThickDir(surface->GetThickDir());
  SetSimplify(surface->GetSimplify());
}

ISurfaceInsulationObjectParamPtr SurfaceInsulationEditor::GetSurfaceParam() {
  return ISurfaceInsulationObjectParamPtr(FirstInsulation());
}

bool SurfaceInsulationEditor::AddOrRemoveBaseFace(const IFacePtr& face, const std::optional<MbAxis3D>& pickAxis) {
  const ISurfaceInsulationObjectParamPtr params = GetSurfaceParam();
  // The point of the pick is stored with the face; without a ray, or when the ray misses, it is
  // (0, 0).
  return params && face && params->AddOrRemoveBaseFace(IAPIObjectPtr(face), FacePointOfPick(face, pickAxis));
}

// Adds or removes a group of faces in one write: the stored list goes into a map, ChangeFaceGroup
// changes the map, and the map is written back. The map holds each face once, so a face met twice
// in the group is not listed twice.
void SurfaceInsulationEditor::AddOrRemoveBaseFaces(bool add, const std::vector<IFacePtr>& faces) {
  const ISurfaceInsulationObjectParamPtr params = GetSurfaceParam();
  if (!params) return;
  InsulationRefList refs;
  std::vector<MbCartPoint> points;
  params->GetBaseFaces(refs, points);
  // Faces and points belong together by position; lists of unequal length are left as they are.
  if (refs.size() != points.size()) return;
  FacePoints listed;
  for (std::size_t i = 0; i < refs.size(); ++i) listed[refs[i]] = points[i];
  ChangeFaceGroup(add, faces, listed);
  refs.clear();
  points.clear();
  // The faces come back in the order of their references, not in the order they were picked, so
  // indices taken before this call may point at other faces.
  for (const auto& [ref, point] : listed) {
    refs.push_back(ref);
    points.push_back(point);
  }
  params->SetBaseFaces(refs, points);
}

void SurfaceInsulationEditor::GetBaseFacesNames(std::vector<std::wstring>& names) {
  const ISurfaceInsulationObjectParamPtr params = GetSurfaceParam();
  if (!params) return;
  InsulationRefList faces;
  std::vector<MbCartPoint> points;
  params->GetBaseFaces(faces, points);
  for (const zkapi::ObjectRef& ref : faces) names.push_back(NameOf(ref));
}

void SurfaceInsulationEditor::RemoveBaseFaceByIndex(std::size_t index) {
  const ISurfaceInsulationObjectParamPtr params = GetSurfaceParam();
  if (!params) return;
  InsulationRefList faces;
  std::vector<MbCartPoint> points;
  params->GetBaseFaces(faces, points);
  if (!EraseAt(faces, index)) return;
  // The point at the same index goes too, or the later faces would be paired with their
  // neighbours' points.
  EraseAt(points, index);
  params->SetBaseFaces(faces, points);
}

InsulationThickDirection SurfaceInsulationEditor::GetThickDir() {
  const ISurfaceInsulationObjectParamPtr params = GetSurfaceParam();
  // itd_unknown is the answer when the first object is not a surface insulation.
  return params ? params->GetThickDir() : itd_unknown;
}

void SurfaceInsulationEditor::SetThickDir(InsulationThickDirection direction) {
  if (const ISurfaceInsulationObjectParamPtr params = GetSurfaceParam()) params->SetThickDir(direction);
}

bool SurfaceInsulationEditor::GetSimplify() {
  const ISurfaceInsulationObjectParamPtr params = GetSurfaceParam();
  return params && params->GetSimplify();
}

void SurfaceInsulationEditor::SetSimplify(bool simplify) {
  if (const ISurfaceInsulationObjectParamPtr params = GetSurfaceParam()) params->SetSimplify(simplify);
}

// References of faces, whose object number names the object they lie on; SearchInterferenceBodies
// leaves that object out as a whole.
std::vector<zkapi::ObjectRef> SurfaceInsulationEditor::BaseRefs() {
  InsulationRefList faces;
  std::vector<MbCartPoint> points;
  if (const ISurfaceInsulationObjectParamPtr params = GetSurfaceParam()) params->GetBaseFaces(faces, points);
  return faces;
}

// ---------------------------------------------------------------- body

std::wstring BodyInsulationEditor::GetWorkObjectGuid() const { return BODYINSULATION_GUID; }
int BodyInsulationEditor::GetEditCommand() const { return EDIT_CMD_BODY_INSULATION; }
int BodyInsulationEditor::ObjectNameText() const { return IDS_BODY_INSULATION_OBJECT_NAME; }

InsulationCfg* BodyInsulationEditor::KindConfig() {
  const FerrolanConfigPtr config = GetWorkConfig();
  return config ? &config->GetBodyInsulationParam() : nullptr;
}

void BodyInsulationEditor::ApplyKindConfig(const InsulationCfg& config) { SetThickDir(config.m_thickDir); }
void BodyInsulationEditor::StoreKindConfig(InsulationCfg& config) { config.m_thickDir = GetThickDir(); }
void BodyInsulationEditor::TakeKindValuesOf(const IInsulationObjectParamPtr& source) {
  const IBodyInsulationObjectParamPtr body(source);
  // As for a surface insulation, a direction on both sides is not taken over and the present one
  // stays.
  if (body && body->GetThickDir() != itd_both) SetThickDir(body->GetThickDir());
}

IBodyInsulationObjectParamPtr BodyInsulationEditor::GetBodyParam() {
  return IBodyInsulationObjectParamPtr(FirstInsulation());
}

bool BodyInsulationEditor::AddOrRemoveBody(const IBodyPtr& body) {
  const IBodyInsulationObjectParamPtr params = GetBodyParam();
  // A body without a solid is refused before the list is touched.
  return params && body && zkapi::GetBodySolid(body) && params->AddOrRemoveBody(IAPIObjectPtr(body));
}

void BodyInsulationEditor::GetBodiesNames(std::vector<std::wstring>& names) {
  if (const IBodyInsulationObjectParamPtr params = GetBodyParam())
    for (const zkapi::ObjectRef& ref : params->GetBodies()) names.push_back(NameOf(ref));
}

void BodyInsulationEditor::RemoveBodyByIndex(std::size_t index) {
  const IBodyInsulationObjectParamPtr params = GetBodyParam();
  if (!params) return;
  InsulationRefList bodies = params->GetBodies();
  if (EraseAt(bodies, index)) params->SetBodies(bodies);
}

bool BodyInsulationEditor::AddOrRemoveExFace(const IFacePtr& face) {
  const IBodyInsulationObjectParamPtr params = GetBodyParam();
  return params && face && params->AddOrRemoveExFace(IAPIObjectPtr(face));
}

void BodyInsulationEditor::AddOrRemoveExFaces(bool add, const std::vector<IFacePtr>& faces) {
  const IBodyInsulationObjectParamPtr params = GetBodyParam();
  if (!params) return;
  FacePoints listed;
  // The bare subscript inserts the face with a default point. Excluded faces have no points, so
  // only the keys of the map are used and written back.
  for (const zkapi::ObjectRef& ref : params->GetExFaces()) listed[ref];
  ChangeFaceGroup(add, faces, listed);
  InsulationRefList refs;
  for (const auto& entry : listed) refs.push_back(entry.first);
  params->SetExFaces(refs);
}

void BodyInsulationEditor::GetExFacesNames(std::vector<std::wstring>& names) {
  if (const IBodyInsulationObjectParamPtr params = GetBodyParam())
    for (const zkapi::ObjectRef& ref : params->GetExFaces()) names.push_back(NameOf(ref));
}

void BodyInsulationEditor::RemoveExFaceByIndex(std::size_t index) {
  const IBodyInsulationObjectParamPtr params = GetBodyParam();
  if (!params) return;
  InsulationRefList faces = params->GetExFaces();
  if (EraseAt(faces, index)) params->SetExFaces(faces);
}

InsulationThickDirection BodyInsulationEditor::GetThickDir() {
  const IBodyInsulationObjectParamPtr params = GetBodyParam();
  return params ? params->GetThickDir() : itd_unknown;
}

void BodyInsulationEditor::SetThickDir(InsulationThickDirection direction) {
  if (const IBodyInsulationObjectParamPtr params = GetBodyParam()) params->SetThickDir(direction);
}

// The bodies the insulation is laid on, which SearchInterferenceBodies must not subtract from it.
std::vector<zkapi::ObjectRef> BodyInsulationEditor::BaseRefs() {
  const IBodyInsulationObjectParamPtr params = GetBodyParam();
  return params ? params->GetBodies() : InsulationRefList();
}

// Goes from the body to the object that owns it and reads the assortment from that object's
// profile parameters. A null body, a body without such an owner and an owner that is not a profile
// give at_Unknown.
AssortmentType BodyInsulationEditor::GetAssortmentType(const IBodyPtr& body) {
  const IUserObject3DPtr owner(body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr());
  if (!owner || !IUserParametersPtr(owner)) return at_Unknown;
  const IMetalStructObject3DParamPtr profile(owner->GetParameterObject());
  return profile ? profile->GetAssortmentType() : at_Unknown;
}

// ---------------------------------------------------------------- profile

ProfileInsulationEditor::ProfileInsulationEditor(std::shared_ptr<ShapeMng> owner, bool editProc)
    : InsulationEditor(std::move(owner), editProc) {
  const FerrolanConfigPtr config = GetWorkConfig();
  // The base constructor read the vocabulary from this path; here the schemas are set up from it.
  // The table and profile type are read only when that succeeds, as both come from the current
  // schema.
  if (config && InitByPath(config->m_insulationPath)) {
    FillVarTableFromFragment(GetCurrentFileName());
    ReadProfileType();
  }
}

std::wstring ProfileInsulationEditor::GetWorkObjectGuid() const { return PROFILEINSULATION_GUID; }
int ProfileInsulationEditor::GetEditCommand() const { return EDIT_CMD_PROFILE_INSULATION; }
int ProfileInsulationEditor::ObjectNameText() const { return IDS_PROFILE_INSULATION_OBJECT_NAME; }

InsulationCfg* ProfileInsulationEditor::KindConfig() {
  const FerrolanConfigPtr config = GetWorkConfig();
  return config ? &config->GetProfileInsulationParam() : nullptr;
}

// The result is the base class's, passed on unchanged; only a profile insulation that names a
// schema file changes the current schema.
IAPIObjectPtr ProfileInsulationEditor::AddObject(const IModelObjectPtr& object) {
  IAPIObjectPtr params = InsulationEditor::AddObject(object);
  // An existing insulation shows the schema it was made with.
  if (const IProfileInsulationObjectParamPtr profile{params}) TakeSchema(profile->GetSchemaFile());
  return params;
}

// Makes the file current and reads its table and profile type, in that order, since both reads
// work on the current file. An empty name keeps the present schema. No profile is fitted here;
// SetSectionFromCurrentFile does that.
void ProfileInsulationEditor::TakeSchema(const std::wstring& file) {
  if (file.empty()) return;
  SetCurrentFileName(file);
  FillVarTableFromFragment(GetCurrentFileName());
  ReadProfileType();
}

void ProfileInsulationEditor::TakeKindValuesOf(const IInsulationObjectParamPtr& source) {
  // The thickness taken next gives the schema to every profile.
  if (const IProfileInsulationObjectParamPtr profile{source}) TakeSchema(profile->GetSchemaFile());
}

IProfileInsulationObjectParamPtr ProfileInsulationEditor::GetProfileParam() {
  return IProfileInsulationObjectParamPtr(FirstInsulation());
}

bool ProfileInsulationEditor::IsGoodFormingObject(const IBodyPtr& body) const {
  return IsProfileForCurrentFragment(body);
}

// Gives one profile its own section: a copy of the schema is made with the sizes of the profile
// and the thickness, so a thickness of 50 sets the variable t to 50. Without a current schema the
// profile gets an empty file name.
bool ProfileInsulationEditor::GiveSchema(const IProfileInsulationObjectParamPtr& params, const IBodyPtr& profile) {
  if (GetCurrentFileName().empty()) return params->SetProfileSchemaFile(IAPIObjectPtr(profile), L"");
  const std::wstring copy =
      ParametrisedCopy(GetCurrentFileName(), IZelkorAPIObjectPtr(profile), {{kThicknessVariable, GetThick()}});
  const bool given = params->SetProfileSchemaFile(IAPIObjectPtr(profile), copy);
  // The object keeps the schema it read; the copy is done with.
  std::error_code error;
  // With the error code a copy that cannot be deleted neither throws nor changes the result, which
  // tells only whether the schema was given.
  std::filesystem::remove(copy, error);
  return given;
}

bool ProfileInsulationEditor::AddOrRemoveProfile(const IBodyPtr& body) {
  const IProfileInsulationObjectParamPtr params = GetProfileParam();
  // The fit to the current schema is tested before the list is changed, so a body of another
  // profile type never gets in.
  if (!params || !IsGoodFormingObject(body) || !params->AddOrRemoveProfile(IAPIObjectPtr(body))) return false;
  GiveSchema(params, body);
  return true;
}

void ProfileInsulationEditor::GetProfilesNames(std::vector<std::wstring>& names) {
  if (const IProfileInsulationObjectParamPtr params = GetProfileParam())
    for (const zkapi::ObjectRef& ref : params->GetProfiles()) names.push_back(NameOf(ref));
}

void ProfileInsulationEditor::RemoveProfileByIndex(std::size_t index) {
  const IProfileInsulationObjectParamPtr params = GetProfileParam();
  if (!params) return;
  InsulationRefList profiles = params->GetProfiles();
  // The other profiles keep the sections they have; nothing is fitted again for a removal.
  if (EraseAt(profiles, index)) params->SetProfiles(profiles);
}

bool ProfileInsulationEditor::SetCurrentFileName_(const std::wstring& type,
                                                  const std::vector<std::wstring>& profileTypes) {
  constexpr int kNotForSchemaText = 14127;  // the schema file, the profiles
  std::vector<IBodyPtr> profiles;
  for (const zkapi::ObjectRef& ref : BaseRefs()) profiles.push_back(IBodyPtr(ZelkorAppl::FindObject(GetDocument(), ref)));
  // The listed profiles go along so that the new schema can be judged against them. When it is
  // refused, the insulation's sections, knot and schema file are not touched.
  if (!TakeFragmentFor(type, profileTypes, profiles, kNotForSchemaText)) return false;
  SetSectionFromCurrentFile();
  // True tells that the schema was taken; whether each profile received its section is not
  // reported here.
  return true;
}

// Fits the current schema to each listed profile and records it, with its designation as the knot.
// False means no schema, no insulation or at least one profile that did not take its section.
bool ProfileInsulationEditor::SetSectionFromCurrentFile() {
  if (GetCurrentFileName().empty()) return false;
  FillVarTableFromFragment(GetCurrentFileName());
  const IProfileInsulationObjectParamPtr params = GetProfileParam();
  if (!params) return false;
  // The knot is the schema's designation, none for a schema that names none.
  params->SetKnot(GetCurrentDesignation());
  bool given = true;
  for (const zkapi::ObjectRef& ref : params->GetProfiles())
    given = GiveSchema(params, IBodyPtr(ZelkorAppl::FindObject(GetDocument(), ref))) && given;
  // The insulation remembers the schema itself, not a fitted copy, so AddObject can make it
  // current again later.
  params->SetSchemaFile(GetCurrentFileName());
  return given;
}

void ProfileInsulationEditor::SetThick(double thick) {
  // The thickness is stored first because GiveSchema reads it back through GetThick. In the other
  // order a change from 50 to 80 would fit the sections for 50 once more.
  InsulationEditor::SetThick(thick);
  SetSectionFromCurrentFile();
}

// The profiles serve both as the bodies left out of the interference search and as those a new
// schema is judged against.
std::vector<zkapi::ObjectRef> ProfileInsulationEditor::BaseRefs() {
  const IProfileInsulationObjectParamPtr params = GetProfileParam();
  return params ? params->GetProfiles() : InsulationRefList();
}
