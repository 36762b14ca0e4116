// The framework's object editor.
#include "mardune/ShapeEditor.h"
#include "mardune/ShapeEditorTools.h"

#include <algorithm>
#include <cwctype>
#include <map>

#include "gemkern/MbFace.h"
#include "gemkern/LightBooleans.h"
#include "gemkern/MbMesh.h"
#include "mardune/Converters.h"
#include "mardune/EnforcePlate.h"
#include "mardune/ObjectLookup.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ProfileBuilder.h"
#include "mardune/ShapeMng.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ZelkorApplModel.h"
#include "zkapi/builders.h"
#include "zkapi/host.h"

IUserParametersPtr GetParameterRecord(const IAPIObjectPtr& params) { return IUserParametersPtr(params); }

namespace {

// The solids each shown phantom holds now (what a click on it meets), by
// phantom; a phantom's entry goes when the phantom is cleared.
std::map<const zkapi::IExternalTessellationObject*, std::vector<SPtr<MbSolid>>>& PhantomSolids() {
  static std::map<const zkapi::IExternalTessellationObject*, std::vector<SPtr<MbSolid>>> solids;
  return solids;
}

// Builds a work object's geometry from its working record without touching
// the model: the bodies it makes and the bodies it changes come back as
// solids for the phantom.
class PreviewContext final : public zkapi::IBuildContext {
public:
  PreviewContext(IZelkorDocument3DPtr document, IUserObject3DPtr object, IUserParametersPtr record)
      : m_document(std::move(document)), m_object(std::move(object)), m_record(std::move(record)) {}
  zkapi::SmartPtr<zkapi::IZelkorDocument3D> GetDocument() override { return readAnything = true, m_document; }
  zkapi::SmartPtr<zkapi::IPart> GetPart() override {
    readAnything = true;
    return m_object ? m_object->GetPart() : IPartPtr();
  }
  zkapi::SmartPtr<zkapi::IUserObject3D> GetObject() override { return readAnything = true, m_object; }
  zkapi::SmartPtr<zkapi::IUserParameters> GetParameters() override { return m_record; }
  zkapi::SmartPtr<zkapi::IModelObject> Resolve(const zkapi::ObjectRef& ref) override {
    IModelObjectPtr found = Find(ref);
    shown.resolved.emplace_back(ref, found);
    return found;
  }
  zkapi::SmartPtr<zkapi::IBody> AddResultBody(std::uint32_t, SPtr<MbSolid> solid) override {
    if (solid) solids.push_back(std::move(solid));
    return {};
  }
  SPtr<MbSolid> GetBodySolid(const zkapi::SmartPtr<zkapi::IBody>& body) override {
    SPtr<MbSolid> solid = SolidOf(body);
    shown.bodySolids.emplace_back(body, solid);
    return solid;
  }
  bool SetBodySolid(const zkapi::SmartPtr<zkapi::IBody>&, SPtr<MbSolid> solid) override {
    if (solid) solids.push_back(std::move(solid));
    return true;
  }
  void NoteOperationSurfaces(const zkapi::SmartPtr<zkapi::IBody>&,
                             const std::vector<zkapi::OperationSurface>& surfaces) override {
    if (solids.empty()) return;
    std::vector<SPtr<MbFace>> faces;
    solids.back()->GetFaces(faces);
    for (int index : zkapi::FacesOnSurfaces(*solids.back(), surfaces)) operationFaces.push_back(faces[index]);
  }
  void SetError(const std::wstring& text) override { error = text; }
  bool IsPreview() const override { return true; }

  // The build looked at the model only through the bodies its references
  // name: what it made follows from its record, the objects those
  // references find and the bodies' solids, all three kept in the shown
  // record to be compared.
  bool ReadBodiesOnly() const {
    return !readAnything && std::all_of(shown.resolved.begin(), shown.resolved.end(), [](const auto& entry) {
             return !entry.second || IBodyPtr(entry.second);
           });
  }
  // The model still gives what a build read.
  bool StillReads(const UserObjectParam::ShownRecord& kept) const {
    const auto same = [](const auto& a, const auto& b) { return a ? b && zkapi::SameObject(a, b) : !b; };
    return std::all_of(kept.resolved.begin(), kept.resolved.end(),
                       [&](const auto& entry) { return same(entry.second, Find(entry.first)); }) &&
           std::all_of(kept.bodySolids.begin(), kept.bodySolids.end(),
                       [&](const auto& entry) { return SolidOf(entry.first) == entry.second; });
  }

  std::vector<SPtr<MbSolid>> solids;
  std::vector<SPtr<MbFace>> operationFaces;  // faces of the solids an operation made
  std::wstring error;
  bool readAnything = false;  // the build had the document, the part or the object itself
  UserObjectParam::ShownRecord shown;  // what it read of the model

private:
  IModelObjectPtr Find(const zkapi::ObjectRef& ref) const {
    return m_document ? m_document->FindObject(ref) : IModelObjectPtr();
  }
  // An object in the model previews its change on the bodies as they were
  // before it acted (not on what it and later operations made of them).
  SPtr<MbSolid> SolidOf(const IBodyPtr& body) const {
    if (m_object && m_object->IsInModel()) return zkapi::GetBodySolidBefore(body, m_object->GetRef().object);
    return zkapi::GetBodySolid(body);
  }

  IZelkorDocument3DPtr m_document;
  IUserObject3DPtr m_object;
  IUserParametersPtr m_record;
};

// Builds a chain of records without touching the model: the first makes
// the bodies of the source object's copy, each later one (an operation)
// changes them. An operation reaches a body of the source through its
// reference and is given, and gives back, that body as the chain made it.
class ChainContext final : public zkapi::IBuildContext {
public:
  ChainContext(IZelkorDocument3DPtr document, IModelObjectPtr source)
      : m_document(std::move(document)), m_source(std::move(source)) {}
  void SetRecord(IUserParametersPtr record) { m_record = std::move(record); }
  zkapi::SmartPtr<zkapi::IZelkorDocument3D> GetDocument() override { return m_document; }
  zkapi::SmartPtr<zkapi::IPart> GetPart() override { return {}; }
  zkapi::SmartPtr<zkapi::IUserObject3D> GetObject() override { return {}; }
  zkapi::SmartPtr<zkapi::IUserParameters> GetParameters() override { return m_record; }
  zkapi::SmartPtr<zkapi::IModelObject> Resolve(const zkapi::ObjectRef& ref) override {
    return m_document ? m_document->FindObject(ref) : IModelObjectPtr();
  }
  zkapi::SmartPtr<zkapi::IBody> AddResultBody(std::uint32_t number, SPtr<MbSolid> solid) override {
    if (solid) bodies[number] = std::move(solid);
    return {};
  }
  SPtr<MbSolid> GetBodySolid(const zkapi::SmartPtr<zkapi::IBody>& body) override {
    if (IsSourceBody(body))
      if (const auto made = bodies.find(body->GetResultNumber()); made != bodies.end()) return made->second;
    return zkapi::GetBodySolid(body);
  }
  bool SetBodySolid(const zkapi::SmartPtr<zkapi::IBody>& body, SPtr<MbSolid> solid) override {
    if (IsSourceBody(body) && solid) bodies[body->GetResultNumber()] = std::move(solid);
    return true;
  }
  void SetError(const std::wstring& text) override { error = text; }
  // Built as the copy will be: the chain's later records change the bodies
  // the earlier ones made (a preview's stand-ins would take their places).
  bool IsPreview() const override { return false; }

  std::map<std::uint32_t, SPtr<MbSolid>> bodies;  // the copy's bodies by result number
  std::wstring error;

private:
  bool IsSourceBody(const IBodyPtr& body) const {
    return body && m_source && zkapi::SameObject(ZelkorAppl::GetObjByBody(body), m_source);
  }

  IZelkorDocument3DPtr m_document;
  IModelObjectPtr m_source;
  IUserParametersPtr m_record;
};

// Builds a set of copies without touching the model: each copy is a user
// object of the part kept out of the model under a number of its own, so
// that a reference to that number finds the copy (its bodies and faces as
// the set has made them), and a body it changes is the copy's.
class CopySetContext final : public zkapi::IBuildContext {
public:
  using Copies = std::map<std::uint32_t, zkapi::SmartPtr<zkhost::HostUserObject>>;
  CopySetContext(IZelkorDocument3DPtr document, const Copies& copies)
      : m_document(std::move(document)), m_copies(copies) {}
  void SetCopy(zkhost::HostUserObject* copy) {
    m_copy = copy;
    error.clear();
  }
  zkapi::SmartPtr<zkapi::IZelkorDocument3D> GetDocument() override { return m_document; }
  zkapi::SmartPtr<zkapi::IPart> GetPart() override { return m_copy->GetPart(); }
  zkapi::SmartPtr<zkapi::IUserObject3D> GetObject() override { return zkapi::SmartPtr<zkapi::IUserObject3D>(m_copy); }
  zkapi::SmartPtr<zkapi::IUserParameters> GetParameters() override {
    return zkapi::SmartPtr<zkapi::IUserParameters>(m_copy->Record().get());
  }
  zkapi::SmartPtr<zkapi::IModelObject> Resolve(const zkapi::ObjectRef& ref) override {
    const auto copy = m_copies.find(ref.object);
    if (copy == m_copies.end()) return m_document ? m_document->FindObject(ref) : IModelObjectPtr();
    if (ref.body < 0) return IModelObjectPtr(static_cast<zkapi::IUserObject3D*>(copy->second.get()));
    const auto body = copy->second->Bodies().find(static_cast<std::uint32_t>(ref.body));
    if (body == copy->second->Bodies().end()) return {};
    if (ref.face >= 0) return IModelObjectPtr(body->second->GetHostFace(ref.face));
    if (ref.edge >= 0) return IModelObjectPtr(body->second->GetHostEdge(ref.edge));
    if (ref.vertex >= 0) return IModelObjectPtr(body->second->GetHostVertex(ref.vertex));
    return IModelObjectPtr(body->second);
  }
  zkapi::SmartPtr<zkapi::IBody> AddResultBody(std::uint32_t number, SPtr<MbSolid> solid) override {
    return m_copy->AddBody(number, std::move(solid));
  }
  SPtr<MbSolid> GetBodySolid(const zkapi::SmartPtr<zkapi::IBody>& body) override { return zkapi::GetBodySolid(body); }
  bool SetBodySolid(const zkapi::SmartPtr<zkapi::IBody>& body, SPtr<MbSolid> solid) override {
    const zkapi::SmartPtr<zkhost::HostBody> host(body);
    // Only a copy of the set is changed; the model stays as it is.
    if (!host || !host->Owner() || !IsCopy(host->Owner())) return false;
    host->SetSolidByOperation(m_copy->GetId(), std::move(solid));
    return true;
  }
  void NoteOperationSurfaces(const zkapi::SmartPtr<zkapi::IBody>& body,
                             const std::vector<zkapi::OperationSurface>& surfaces) override {
    const zkapi::SmartPtr<zkhost::HostBody> host(body);
    if (host && host->Owner() && IsCopy(host->Owner())) host->NoteOperationSurfaces(m_copy->GetId(), surfaces);
  }
  void SetError(const std::wstring& text) override { error = text; }
  // Built as the copies will be, so that their builds take these results.
  bool IsPreview() const override { return false; }

  std::wstring error;

private:
  bool IsCopy(const zkhost::HostUserObject* object) const {
    const auto copy = m_copies.find(object->GetId());
    return copy != m_copies.end() && copy->second.get() == object;
  }

  IZelkorDocument3DPtr m_document;
  const Copies& m_copies;
  zkhost::HostUserObject* m_copy = nullptr;
};

constexpr int kNoNewObjectText = 31510;  // the document has used every object number
constexpr int kNotBuiltText = 31900;     // the object cannot be built (its builder gave no reason)

// The reason a build failed: the builder's, or the framework's own when it gave none.
std::wstring FailureReason(const std::wstring& given) {
  return given.empty() ? ZelkorAppl::LoadMarduneStr(kNotBuiltText) : given;
}

// Why the object's last build failed, as its builder gave it.
std::wstring BuildFailure(const IUserObject3DPtr& object) {
  const auto* host = dynamic_cast<const zkhost::HostUserObject*>(object.get());
  return FailureReason(host ? host->GetBuildError() : std::wstring());
}

// Takes a command's object out of the model again after its build failed:
// an edited one gets back its last good record (and what depends on it is
// built on that again), a new one leaves the model as if never added (what
// it changed is built again without it) and keeps its name.
void TakeBack(const IUserObject3DPtr& object, bool edited, const IUserParametersPtr& previous,
              const std::wstring& name) {
  if (edited) {
    object->SetParameters(previous);
    return;
  }
  object->SetName(name);
  if (!object->IsInModel()) return;
  if (const zkapi::SmartPtr<zkhost::HostPart> part{object->GetPart()}) part->TakeBack(IModelObjectPtr(object));
}

zkUseColorEnum BodyColorUse(UserObjectParam::UseColorType type) {
  switch (type) {
    case UserObjectParam::useLayerColor: return useColorLayer;
    case UserObjectParam::useSourceColor: return useColorOwner;
    case UserObjectParam::useOwnerColor: return useColorSource;
    default: return useColorOur;
  }
}

UserObjectParam::UseColorType EditorColorUse(zkUseColorEnum use) {
  switch (use) {
    case useColorLayer: return UserObjectParam::useLayerColor;
    case useColorOwner: return UserObjectParam::useSourceColor;
    case useColorSource: return UserObjectParam::useOwnerColor;
    default: return UserObjectParam::useOwnColor;
  }
}

}  // namespace

ShapeEditor::ShapeEditor(std::shared_ptr<ShapeMng> owner, bool editProc) : m_owner(std::move(owner)), m_editProc(editProc) {}

ShapeEditor::~ShapeEditor() {
  for (auto& object : m_objects) ClearPhantom(object);
}

// ---- kept solids

SPtr<MbSolid> ShapeEditor::GetShapeSolid(std::uint32_t number) const {
  for (const auto& [n, solid] : m_solids)
    if (n == number) return solid;
  return {};
}

void ShapeEditor::AddSolid(std::uint32_t number, SPtr<MbSolid> solid) {
  for (auto& [n, kept] : m_solids)
    if (n == number) {
      kept = std::move(solid);
      return;
    }
  m_solids.emplace_back(number, std::move(solid));
}

void ShapeEditor::SetResultNull() { m_solids.clear(); }

std::uint32_t ShapeEditor::GenerateSolidNum() const {
  std::uint32_t number = 1;
  for (const auto& kept : m_solids) number = std::max(number, kept.first + 1);
  return number;
}

// ---- owner

ShapeMngPtr ShapeEditor::GetOwner() { return m_owner; }
IZelkorDocument3DPtr ShapeEditor::GetDocument() { return m_owner ? m_owner->GetDocument() : IZelkorDocument3DPtr(); }
IZelkorDocument3DPtr ShapeEditor::GetDocument() const {
  return m_owner ? m_owner->GetDocument() : IZelkorDocument3DPtr();
}
IPartPtr ShapeEditor::GetWorkPart() const { return m_owner ? m_owner->GetWorkPart() : IPartPtr(); }
IExternalTessellationManagerPtr ShapeEditor::GetTessMng() const {
  return m_owner ? m_owner->GetTessMng() : IExternalTessellationManagerPtr();
}
IPartPtr ShapeEditor::GetWorkPart7() { return m_owner ? m_owner->GetWorkPart7() : IPartPtr(); }
bool ShapeEditor::IsUseLCS() const { return false; }

// ---- work objects

IAPIObjectPtr ShapeEditor::GetObjectParam(const IModelObjectPtr& object) {
  for (const auto& o : m_objects)
    if (object && o.m_object && zkapi::SameObject(o.m_object, object)) return o.m_params;
  return {};
}

IAPIObjectPtr ShapeEditor::GetObjectParam(std::uint64_t index) {
  return index < m_objects.size() ? m_objects[index].m_params : IAPIObjectPtr();
}

void ShapeEditor::SynchronizeWithConfig() {}

IAPIObjectPtr ShapeEditor::MakeParameterObject(const IUserParametersPtr& record) {
  return zkhost::MakeParameterObject(record);
}

void ShapeEditor::ReadColorFromBodies(UserObjectParam& object) {
  for (const auto& body : ZelkorAppl::GetResultBodies(object.m_object, true)) {
    IColorParamPtr color(body);
    if (!color) continue;
    object.m_useColorType = EditorColorUse(color->GetUseColor());
    object.m_color = color->GetColor();
    return;
  }
}

IAPIObjectPtr ShapeEditor::AddObject(const IModelObjectPtr& object) {
  IUserObject3DPtr user(object);
  if (!user) return {};
  if (auto params = GetObjectParam(object)) return params;
  UserObjectParam param;
  param.m_object = object;
  param.m_params = MakeParameterObject(user->CloneParameters());
  const auto bodies = ZelkorAppl::GetResultBodies(object, true);
  for (std::uint32_t i = 0; i < bodies.size(); ++i)
    if (bodies[i]) param.m_resultsNum.insert(i);
  ReadColorFromBodies(param);
  // The first object edited shows its marking.
  if (m_objects.empty()) m_marking = GetMarkingOfBodies(object);
  m_objects.push_back(std::move(param));
  return m_objects.back().m_params;
}

bool ShapeEditor::RemoveObject(const IModelObjectPtr& object) {
  for (std::uint64_t i = 0; i < m_objects.size(); ++i)
    if (object && m_objects[i].m_object && zkapi::SameObject(m_objects[i].m_object, object)) return RemoveObject(i);
  return false;
}

bool ShapeEditor::RemoveObject(std::uint64_t index) {
  if (index >= m_objects.size()) return false;
  ClearPhantom(m_objects[index]);
  m_objects.erase(m_objects.begin() + static_cast<long>(index));
  return true;
}

std::size_t ShapeEditor::GetObjectsCount() const { return m_objects.size(); }

IModelObjectPtr ShapeEditor::GetObjectByIndex(std::uint64_t index) const {
  return index < m_objects.size() ? m_objects[index].m_object : IModelObjectPtr();
}

IAPIObjectPtr ShapeEditor::CreateNewObject() {
  auto part = GetWorkPart();
  if (!part) return {};
  auto object = part->CreateUserObject(GetWorkObjectGuid(), GetEditCommand());
  if (!object) {
    // The host gives none when the document has used every object number.
    ZelkorAppl::Error(ZelkorAppl::LoadMarduneStr(kNoNewObjectText));
    return {};
  }
  UserObjectParam param;
  param.m_object = IModelObjectPtr(object);
  param.m_params = MakeParameterObject(object->CloneParameters());
  m_objects.push_back(std::move(param));
  return m_objects.back().m_params;
}

Undo3DHelper ShapeEditor::UndoStep() const { return Undo3DHelper(GetDocument(), false, m_editProc ? L"Edit" : L"Create"); }

bool ShapeEditor::CreateObject() {
  auto document = GetDocument();
  const Undo3DHelper undo = UndoStep();
  bool ok = true;
  m_buildErrors.clear();
  m_unbuilt.clear();
  // What each object that built had before, to take it back with the rest.
  struct Built {
    IUserObject3DPtr user;
    bool edited;
    IUserParametersPtr previous;
    std::wstring name;
    std::size_t index;
  };
  std::vector<Built> built;
  for (auto& object : m_objects) {
    IUserObject3DPtr user(object.m_object);
    auto record = GetParameterRecord(object.m_params);
    if (!user || !record) {
      ok = false;
      continue;
    }
    // Built once, in the model; only what builds stays there: a new object
    // is taken out again, an edited one keeps its last good record.
    const bool edited = user->IsInModel();
    const IUserParametersPtr previous = edited ? user->CloneParameters() : IUserParametersPtr();
    const std::wstring name = user->GetName();
    if (!m_displayBodyName.empty() && !edited) user->SetName(m_displayBodyName);
    bool made = user->SetParameters(record);
    if (made && !edited) {
      auto part = user->GetPart();
      made = part && part->AddObject(user);
    }
    IFeaturePtr feature(user);
    // A new object's build says whether it was made; the cuts it leaves the
    // host to make with those of the objects after it are asked about below.
    const std::size_t index = static_cast<std::size_t>(&object - m_objects.data());
    if (!made || !feature || (edited && !feature->IsValid())) {
      m_buildErrors.push_back(BuildFailure(user));
      m_unbuilt.push_back(index);
      TakeBack(user, edited, previous, name);
      ok = false;
      continue;
    }
    built.push_back({user, edited, previous, name, index});
    object.m_resultsNum.clear();
    const auto bodies = ZelkorAppl::GetResultBodies(object.m_object, true);
    for (std::uint32_t i = 0; i < bodies.size(); ++i)
      if (bodies[i]) object.m_resultsNum.insert(i);
    SetColorToBodies(object);
  }
  // A new object whose cut of a body, made with the others', failed.
  for (auto it = built.begin(); it != built.end();) {
    if (IFeaturePtr(it->user)->IsValid()) {
      ++it;
      continue;
    }
    m_buildErrors.push_back(BuildFailure(it->user));
    m_unbuilt.push_back(it->index);
    TakeBack(it->user, it->edited, it->previous, it->name);
    ok = false;
    it = built.erase(it);
  }
  if (!ok && m_allOrNothing)
    for (auto it = built.rbegin(); it != built.rend(); ++it) TakeBack(it->user, it->edited, it->previous, it->name);
  ZelkorAppl::RefreshWindow(document);
  return ok;
}

void ShapeEditor::StopEditing() {
  HidePhantom();
  for (auto& object : m_objects) ClearPhantom(object);
  m_objects.clear();
  SetResultNull();
}

void ShapeEditor::ReleaseParams(bool commit) {
  for (auto& object : m_objects) {
    IUserObject3DPtr user(object.m_object);
    if (!user) continue;
    if (commit) {
      if (auto record = GetParameterRecord(object.m_params)) user->SetParameters(record);
    } else {
      object.m_params = MakeParameterObject(user->CloneParameters());
    }
  }
}

// ---- phantoms

double ShapeEditor::GetMaxSag(const IModelObjectPtr& /*object*/) const { return ZelkorAppl::kPreviewSag; }

bool ShapeEditor::ShowPhantom() {
  HidePhantom();
  SetResultNull();
  bool result = true;
  for (auto& object : m_objects) result = ShapeEditor::ShowPhantom(object) && result;
  UpdateHighlighting(false);
  UpdateOperationFacesHighlighting();
  RefreshWindowUtil::tryRefreshWindow(GetDocument());
  return result;
}

bool ShapeEditor::ShowPhantom(UserObjectParam& object) {
  auto record = GetParameterRecord(object.m_params);
  auto builder = record ? zkapi::FindObjectBuilder(record->GetGUID()) : zkapi::ObjectBuilder();
  auto manager = GetTessMng();
  if (!builder || !manager) return false;
  auto values = zkapi::ValuesOf(*record);
  const int typeNumber = record->GetTypeNumber();
  const auto& shown = object.m_shownRecord;
  PreviewContext context(GetDocument(), IUserObject3DPtr(object.m_object), record);
  if (object.m_sectionPhantom && shown && shown->typeNumber == typeNumber && shown->values == values &&
      context.StillReads(*shown)) {
    for (const auto& solid : shown->solids) AddSolid(GenerateSolidNum(), solid);
    PhantomSolids()[object.m_sectionPhantom.get()] = shown->solids;
  } else {
    object.m_shownRecord.reset();
    bool built = false;
    try {
      // Shown only: the object's own build checks what it keeps.
      const MbLightBooleans light;
      built = builder(context);
    } catch (const std::exception&) {
      built = false;
    }
    if (!built) {
      m_phantomErrors.push_back(FailureReason(context.error));
      return false;
    }
    object.m_operationFaces = std::move(context.operationFaces);
    for (const auto& solid : context.solids) AddSolid(GenerateSolidNum(), solid);
    if (!ShowPhantomObject(object)) return false;
    PhantomSolids()[object.m_sectionPhantom.get()] = context.solids;
    object.m_sectionPhantom->SetTriangleSource(ZelkorAppl::MeshSource(context.solids));
    if (context.ReadBodiesOnly()) {
      context.shown.typeNumber = typeNumber;
      context.shown.values = std::move(values);
      context.shown.solids = std::move(context.solids);
      object.m_shownRecord = std::move(context.shown);
    }
    return true;
  }
  object.m_sectionPhantom->SetColor(object.m_color, object.m_advancedColorSettings.transparancy);
  object.m_sectionPhantom->Show(true);
  return true;
}

std::vector<SPtr<MbSolid>> ShapeEditor::GetPhantomSolids(std::size_t index) const {
  // A phantom hidden since its last build failed shows nothing: its old
  // solids are no longer what it stands for.
  if (index >= m_objects.size() || !IsVisiblePhantom(m_objects[index])) return {};
  const auto shown = PhantomSolids().find(m_objects[index].m_sectionPhantom.get());
  return shown == PhantomSolids().end() ? std::vector<SPtr<MbSolid>>() : shown->second;
}

bool ShapeEditor::ShowChainPhantom(UserObjectParam& object, const std::vector<IUserParametersPtr>& chain,
                                   const IModelObjectPtr& source) {
  ChainContext context(GetDocument(), source);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const auto builder = chain[i] ? zkapi::FindObjectBuilder(chain[i]->GetGUID()) : zkapi::ObjectBuilder();
    bool built = false;
    context.SetRecord(chain[i]);
    try {
      const MbLightBooleans light;
      built = builder && builder(context);
    } catch (const std::exception&) {
      built = false;
    }
    // Without its bodies the chain shows nothing; an operation that cannot
    // be built leaves them as they were.
    if (!built && i == 0) {
      m_phantomErrors.push_back(FailureReason(context.error));
      return false;
    }
  }
  std::vector<SPtr<MbSolid>> solids;
  for (auto& [number, solid] : context.bodies) solids.push_back(solid);
  object.m_shownRecord.reset();
  for (const auto& solid : solids) AddSolid(GenerateSolidNum(), solid);
  if (!ShowPhantomObject(object)) return false;
  PhantomSolids()[object.m_sectionPhantom.get()] = solids;
  object.m_sectionPhantom->SetTriangleSource(ZelkorAppl::MeshSource(solids));
  return true;
}

bool ShapeEditor::ShowCopySetPhantom(const std::vector<CopySetEntry>& set, const CopySetLink& link) {
  // The copies, each under a number the document has not given yet: the
  // next ones it gives, as many as the set has.
  const zkapi::SmartPtr<zkhost::HostDocument3D> document(GetDocument());
  const std::uint64_t first = document ? document->NextObjectId() : 0;
  if (first == 0 || first + set.size() > std::uint64_t{zkhost::HostDocument3D::kLastObjectId} + 1) {
    m_phantomErrors.push_back(ZelkorAppl::LoadMarduneStr(kNoNewObjectText));
    return false;
  }
  CopySetContext::Copies copies;
  std::vector<zkapi::SmartPtr<zkhost::HostUserObject>> order;
  for (std::size_t i = 0; i < set.size(); ++i) {
    const zkapi::SmartPtr<zkhost::HostUserObject> source(set[i].source);
    const IUserParametersPtr record = GetParameterRecord(set[i].object->m_params);
    zkapi::SmartPtr<zkhost::HostUserObject> copy;
    if (source && record && source->Part()) {
      auto own = zkapi::MakeObject<zkhost::HostParameterRecord>(record->GetGUID(), record->GetTypeNumber());
      for (const std::wstring& key : record->GetParamKeys())
        if (const auto value = record->GetParam(key)) own->SetParam(key, *value);
      const auto number = static_cast<std::uint32_t>(first + i);
      copy = zkapi::MakeObject<zkhost::HostUserObject>(source->Part(), number, own);
      copies[number] = copy;
    }
    order.push_back(copy);
  }
  CopySetContext context(GetDocument(), copies);
  bool result = true;
  CopySetBuilt built;
  // The copies kept are built from the same solids: their builds take what
  // the set makes here.
  const MbResultsForKeeping forKeeping;
  for (std::size_t i = 0; i < set.size(); ++i) {
    const auto builder = order[i] ? zkapi::FindObjectBuilder(order[i]->GetGUID()) : zkapi::ObjectBuilder();
    bool made = false;
    context.error.clear();
    if (builder && (!link || link(i, *order[i]->Record(), built))) {
      context.SetCopy(order[i].get());
      try {
        made = builder(context);
      } catch (const std::exception&) {
        made = false;
      }
    }
    if (made) built.emplace_back(zkapi::SmartPtr<zkhost::HostUserObject>(set[i].source)->GetId(), order[i]->GetId());
    if (!made && set[i].required) {
      m_phantomErrors.push_back(FailureReason(context.error));
      result = false;
    }
  }
  for (std::size_t i = 0; i < set.size(); ++i) {
    UserObjectParam& object = *set[i].object;
    std::vector<SPtr<MbSolid>> solids;
    if (order[i])
      for (const auto& [number, body] : order[i]->Bodies())
        if (body->GetSolid()) solids.push_back(body->GetSolid());
    object.m_shownRecord.reset();
    if (solids.empty()) continue;
    for (const auto& solid : solids) AddSolid(GenerateSolidNum(), solid);
    if (!ShowPhantomObject(object)) return false;
    PhantomSolids()[object.m_sectionPhantom.get()] = solids;
    object.m_sectionPhantom->SetTriangleSource(ZelkorAppl::MeshSource(solids));
  }
  // The copies live only while the set is built.
  for (const auto& copy : order)
    if (copy) copy->Detach();
  return result;
}

bool ShapeEditor::ShowMeshPhantom(UserObjectParam& object, const std::vector<float>& points,
                                  const std::vector<std::int32_t>& indices) {
  if (!ShowPhantomObject(object)) return false;
  object.m_sectionPhantom->SetTriangles(points, indices);
  return true;
}

bool ShapeEditor::ShowPhantomObject(UserObjectParam& object) {
  const auto manager = GetTessMng();
  if (!object.m_sectionPhantom && manager) {
    object.m_sectionPhantom = manager->CreateObject();
    // A new phantom shows no solids yet (one made where an old one was
    // must not take over what that one showed).
    if (object.m_sectionPhantom) PhantomSolids().erase(object.m_sectionPhantom.get());
  }
  if (!object.m_sectionPhantom) return false;
  object.m_sectionPhantom->SetColor(object.m_color, object.m_advancedColorSettings.transparancy);
  object.m_sectionPhantom->Show(true);
  return true;
}

void ShapeEditor::HidePhantom() {
  m_phantomErrors.clear();
  for (auto& object : m_objects) {
    if (object.m_sectionPhantom) object.m_sectionPhantom->Show(false);
    if (object.m_OperationFacesPhantom) object.m_OperationFacesPhantom->Show(false);
  }
}

void ShapeEditor::ClearPhantom() {
  for (auto& object : m_objects) ClearPhantom(object);
}

void ShapeEditor::ClearPhantom(UserObjectParam& object) {
  object.m_shownRecord.reset();
  if (object.m_sectionPhantom) PhantomSolids().erase(object.m_sectionPhantom.get());
  object.m_operationFaces.clear();
  auto manager = GetTessMng();
  for (auto* phantom : {&object.m_sectionPhantom, &object.m_OperationFacesPhantom}) {
    if (!*phantom) continue;
    if (manager) manager->RemoveObject(*phantom);
    phantom->reset();
  }
}

bool ShapeEditor::IsVisiblePhantom(const UserObjectParam& object) const {
  return object.m_sectionPhantom && object.m_sectionPhantom->IsVisible();
}

void ShapeEditor::UpdateOperationFacesHighlighting() {}
void ShapeEditor::UpdateHighlighting(bool) {}

void ShapeEditor::UnselectAll() {
  if (auto document = GetDocument())
    if (auto selection = document->GetSelectionManager()) selection->UnselectAll();
}

void ShapeEditor::SelectAll() {
  auto document = GetDocument();
  auto selection = document ? document->GetSelectionManager() : ISelectionManagerPtr();
  if (!selection) return;
  for (const auto& object : m_objects)
    if (IUserObject3DPtr user{object.m_object}; user && user->IsInModel()) selection->Select(IZelkorAPIObjectPtr(user));
}

void ShapeEditor::NewSearch() {}

// ---- names, material, marking

// Display name, use-material flag and material name belong to the objects:
// the editor writes them into the shape parameters of every work object
// that has them and reads them from the first; it keeps its own copy for
// objects without.
namespace {

template <class F>
void ForEachShape(std::vector<UserObjectParam>& objects, F set) {
  for (auto& object : objects)
    if (IShapeObjectParamPtr shape{object.m_params}) set(*shape);
}

IShapeObjectParamPtr FirstShape(const std::vector<UserObjectParam>& objects) {
  return objects.empty() ? IShapeObjectParamPtr() : IShapeObjectParamPtr(objects.front().m_params);
}

}  // namespace

// A name of blanks only is no name: the object is named as without one.
void ShapeEditor::SetDisplayBodyName(const std::wstring& name) {
  const bool blank = std::all_of(name.begin(), name.end(), [](wchar_t ch) { return std::iswspace(ch) != 0; });
  m_displayBodyName = blank ? std::wstring() : name;
  ForEachShape(m_objects, [&](IShapeObjectParam& shape) { shape.SetDisplayName(m_displayBodyName); });
}
void ShapeEditor::GetDisplayBodyName(std::wstring& name) {
  const auto shape = FirstShape(m_objects);
  name = shape ? shape->GetDisplayName() : m_displayBodyName;
}
bool ShapeEditor::GetUseMaterial() {
  const auto shape = FirstShape(m_objects);
  return shape ? shape->GetUseMaterial() : m_useMaterial;
}
void ShapeEditor::SetUseMaterial(bool use) {
  m_useMaterial = use;
  ForEachShape(m_objects, [&](IShapeObjectParam& shape) { shape.SetUseMaterial(use); });
}
void ShapeEditor::SetMaterialName(const std::wstring& name) {
  m_materialName = name;
  ForEachShape(m_objects, [&](IShapeObjectParam& shape) { shape.SetMaterialName(name); });
}
void ShapeEditor::GetMaterialName(std::wstring& name) {
  const auto shape = FirstShape(m_objects);
  name = shape ? shape->GetMaterialName() : m_materialName;
}

void ShapeEditor::SetMarking(const std::wstring& marking) {
  if (&marking != &m_marking) m_marking = marking;
}

void ShapeEditor::SetMarkingToBodies(const IModelObjectPtr& object) {
  const zkapi::PropertyValue value =
      m_marking.empty() ? zkapi::PropertyValue() : zkapi::PropertyValue(m_marking);
  for (const auto& body : ZelkorAppl::GetResultBodies(object, true))
    if (body) ZelkorAppl::SetPropertyValue(body, value, true, ZelkorAppl::kMarkingPropertyId, L"", nullptr, nullptr);
}

std::wstring ShapeEditor::GetMarkingOfBodies(const IModelObjectPtr& object) {
  for (const auto& body : ZelkorAppl::GetResultBodies(object, true))
    if (body)
      return ZelkorAppl::GetSafeStringValueFromPropertyValue(
          ZelkorAppl::GetPropertyValue(body, true, ZelkorAppl::kMarkingPropertyId, L"", nullptr, nullptr));
  return {};
}

// ---- colours

void ShapeEditor::SetColorToBodies(UserObjectParam& object) {
  if (!m_colorToBodies) return;
  for (const auto& body : ZelkorAppl::GetResultBodies(object.m_object, true)) {
    IColorParamPtr color(body);
    if (!color) continue;
    color->SetUseColor(BodyColorUse(object.m_useColorType));
    if (color->GetUseColor() == useColorOur) color->SetColor(object.m_color);
    body->Update();
  }
}

UserObjectParam::UseColorType ShapeEditor::GetUseColorType(std::uint64_t index) const {
  return index < m_objects.size() ? m_objects[index].m_useColorType : UserObjectParam::useSourceColor;
}

COLORREF ShapeEditor::GetColor(std::uint64_t index) const { return index < m_objects.size() ? m_objects[index].m_color : 0; }

void ShapeEditor::SetUseColorType(UserObjectParam::UseColorType type) {
  for (auto& object : m_objects) object.m_useColorType = type;
}

void ShapeEditor::SetColor(COLORREF color) {
  for (auto& object : m_objects) object.m_color = color;
}

void SetColorParam(ShapeEditor& editor, const IColorParamPtr& color) {
  if (!color) return;
  editor.SetUseColorType(EditorColorUse(color->GetUseColor()));
  editor.SetColor(color->GetColor());
}

int GetPickBodyID(const ShapeEditor& editor, const MbCartPoint3D& point, const MbVector3D& direction) {
  const MbAxis3D ray(point, direction);
  int nearest = -1;
  double distance = 0.0;
  const auto& objects = editor.GetWorkObjects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const IExternalTessellationObjectPtr& phantom = objects[i].m_sectionPhantom;
    const auto shown = phantom && phantom->IsVisible() ? PhantomSolids().find(phantom.get()) : PhantomSolids().end();
    if (shown == PhantomSolids().end()) continue;
    for (const auto& solid : shown->second) {
      MbSolidHit hit;
      if (!solid || !solid->Pick(ray, hit) || (nearest >= 0 && hit.distance >= distance)) continue;
      nearest = static_cast<int>(i);
      distance = hit.distance;
    }
  }
  return nearest;
}

// ---- bodies

IShapeBodyParamPtr ShapeEditor::GetShapeBodyParam(const IBodyPtr& body) const { return mardune::ShapeBodyParamOf(body); }

IPartPtr ShapeEditor::GetBodyOwner(const IBodyPtr& body) const { return body ? body->GetPart() : IPartPtr(); }

IAPIObjectPtr ShapeEditor::CreateProcessParam() {
  auto record = zkapi::MakeObject<zkhost::HostParameterRecord>(GetWorkObjectGuid(), GetEditCommand());
  m_processParam = MakeParameterObject(IUserParametersPtr(record));
  return m_processParam;
}
