/*
 * Settles which material each sheet object gets and applies it once the objects are built. An
 * editor fills a SheetBuild with the shared material and the imported ones, then BuildSheetObjects
 * runs the build and finishes the objects that succeeded. The work-object index ties the steps
 * together: it keys the imported materials, the list of unbuilt objects and the new-object flags,
 * so the list must keep its order from one step to the next. The flags for numbering names have to
 * be taken before the build, and the names are given after it.
 */
#include "plates/SheetObjectFinishing.h"

#include <algorithm>

#include "import/ImportSteel.h"
#include "mardune/ObjectIndexes.h"
#include "mardune/ObjectProperties.h"
#include "mardune/PlateParam.h"
#include "mardune/SheetParams.h"
#include "mardune/PropertyCache.h"
#include "mardune/ZelkorAppl.h"
#include "res/Ferrolan_res.h"

namespace {

constexpr int kDefaultMaterialText = 30595;

// Steps of one built object: material and density for the mass
// calculation, reference-book location, colour or layer, marking, and the
// properties of each result body.
void FinishObject(FerrolanShapeEditor& editor, UserObjectParam& entry, const SheetMaterial& material,
                  std::uint32_t section) {
  const IModelObjectPtr& object = entry.m_object;
  // An empty name or location means there is nothing to set, so that step is skipped while colour,
  // marking and body properties still follow.
  if (!material.name.empty())
    ZelkorAppl::SetMassInertiaParams(object, false, material.density, 0.0, material.name, true);
  if (!material.location.empty())
    ZelkorAppl::SetObjectTarsaLocation(object, material.location, true);
  editor.SetColorToBodies(entry);
  editor.SetMarkingToBodies(object);
  for (const IBodyPtr& body : ZelkorAppl::GetResultBodies(object, true))
    editor.GiveBodyProperties(body, section);
}

// The import parameters of a plate, surface plate or belt whose section an
// import gave; none for any other.
IImportAssortmentParamPtr ImportedSectionOf(const IAPIObjectPtr& params) {
  // The import parameters count only while the source is at_Import; an object with another source
  // gives null here and later gets the shared material.
  if (const IPlateObject3DParamPtr plate{params})
    return plate->GetAssortmentType() == at_Import ? plate->GetImportParam() : nullptr;
  if (const ISurfacePlateObjectParamPtr surface{params})
    return surface->GetAssortmentType() == at_Import ? surface->GetImportParam() : nullptr;
  if (const IBeltObjectParamPtr belt{params})
    return belt->GetAssortmentType() == at_Import ? belt->GetImportParam() : nullptr;
  return nullptr;
}

}  // namespace

void TakeImportedMaterials(FerrolanShapeEditor& editor, SheetBuild& sheet) {
  std::vector<UserObjectParam>& entries = editor.GetWorkObjects();
  import_xml::ConfiguredSteelOnce steel(editor.GetWorkConfig().get());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const IShapeObjectParamPtr shape(entries[i].m_params);
    const IImportAssortmentParamPtr import = ImportedSectionOf(entries[i].m_params);
    SheetMaterial own;
    // The checks short-circuit, so ImportedMaterial runs only for an object with import
    // parameters. When it answers false the object gets no entry of its own and is finished with
    // the shared material.
    if (!shape || !import ||
        !import_xml::ImportedMaterial(steel, import->GetImportRecord(), own.name, own.density,
                                      entries[i].m_object ? entries[i].m_object->GetName() : std::wstring()))
      continue;
    // Only the name is replaced: the density stays the one found for the import. The location is
    // left empty, so FinishObject sets none for an imported object.
    if (!shape->GetMaterialName().empty())
      own.name = shape->GetMaterialName();
    sheet.imported[i] = own;
  }
}

SheetMaterial SheetMaterialOf(AssortmentType source, const IShapeTarsaParamPtr& tarsa,
                              const IShapeQuorrelParamPtr& quorrel) {
  SheetMaterial material{LoadStr(kDefaultMaterialText), {}, 7.856};
  if (source == at_Tarsa && tarsa) {
    // A section chosen without a steel grade keeps the default material
    // name, so that its mass is still counted.
    const std::wstring grade = tarsa->GetMaterial();
    // The right-hand side is complete before the assignment, so the default name can still be read
    // here. A section without a grade thus ends with the default name but its own density and
    // location.
    material = {grade.empty() ? material.name : grade, tarsa->GetLocation(), tarsa->GetDensity()};
  } else if (source == at_Quorrel && quorrel) {
    material.density = quorrel->GetDensity();
    material.name = quorrel->GetSortamentName();
    // The name is put together from standard and size when the section has none, because
    // FinishObject skips the mass data for an empty name.
    if (material.name.empty())
      material.name = quorrel->GetStandardName() + L" " + quorrel->GetTyposize();
  }
  return material;
}

bool BuiltInModel(FerrolanShapeEditor& editor, std::size_t i) {
  const IUserObject3DPtr user(editor.GetWorkObjects()[i].m_object);
  const std::vector<std::size_t>& unbuilt = editor.GetUnbuiltObjects();
  // Being in the model is not enough: an edited object whose build failed is still there, and only
  // the unbuilt list tells it apart.
  return user && user->IsInModel() && std::find(unbuilt.begin(), unbuilt.end(), i) == unbuilt.end();
}

std::vector<bool> ObjectsToMake(FerrolanShapeEditor& editor) {
  std::vector<bool> toMake;
  for (const UserObjectParam& entry : editor.GetWorkObjects()) {
    const IUserObject3DPtr object(entry.m_object);
    // Has to be asked before the build, since afterwards the objects just made are in the model
    // and would count as old.
    toMake.push_back(!object || !object->IsInModel());
  }
  return toMake;
}

void IndexNewObjectNames(FerrolanShapeEditor& editor, const std::vector<bool>& isNew) {
  const IPartPtr part = editor.GetWorkPart();
  if (!part) return;
  std::vector<UserObjectParam>& entries = editor.GetWorkObjects();
  // Bounded by both lengths, so entries added to the list after the flags were taken are left
  // alone.
  for (std::size_t i = 0; i < entries.size() && i < isNew.size(); ++i)
    if (isNew[i] && BuiltInModel(editor, i))
      ZelkorAppl::GiveIndexedName(entries[i].m_object);
}

bool BuildSheetObjects(FerrolanShapeEditor& editor, const SheetBuild& sheet, const std::function<bool()>& build) {
  editor.CacheLibraryProperties(sheet.cachedProperties);
  // The helper lives until the function returns, so the finishing steps run within the same undo
  // scope as the build.
  const Undo3DHelper step = editor.UndoStep();
  const bool built = build();
  std::vector<UserObjectParam>& entries = editor.GetWorkObjects();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Tested for each object instead of stopping on a false answer: when one of three objects
    // fails, the other two are still finished.
    if (!BuiltInModel(editor, i))
      continue;
    const auto own = sheet.imported.find(i);
    FinishObject(editor, entries[i], own != sheet.imported.end() ? own->second : sheet.material, sheet.section);
  }
  return built;
}

void SetBodyUserProperties(const IModelObjectPtr& object, double thick, const IZelkorDocument3DPtr& document) {
  // The division turns millimetres into metres, so a 12 mm plate stores 0.012. A body is skipped
  // when the document's cache does not provide the property.
  for (const IBodyPtr& body : ZelkorAppl::GetResultBodies(object, true))
    if (body && ZelkorAppl::CheckDocumentCashByProperty(kFerrolanPropertyLibrary, kPlateThicknessProperty, document,
                                                        true, false))
      ZelkorAppl::SetPropertyValue(body, thick / 1000.0, true, kPlateThicknessProperty, kFerrolanPropertyLibrary,
                                   nullptr, GetFerrolanResModule());
}
