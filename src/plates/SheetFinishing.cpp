// The build of surface plates and belts.
#include "plates/SheetFinishing.h"

#include "mardune/SheetParams.h"
#include "mardune/ZelkorAppl.h"
#include "plates/SheetObjectFinishing.h"

namespace {

// The material of the first object's section.
SheetMaterial MaterialOfFirst(FerrolanShapeEditor& editor) {
  // Only the object at index 0 is asked, so the whole build shares its material. An object that is
  // neither a surface plate nor a belt falls through to the unknown source, which SheetMaterialOf
  // answers with the default material.
  const IAPIObjectPtr params = editor.GetObjectParam(std::uint64_t{0});
  if (const ISurfacePlateObjectParamPtr plate{params})
    return SheetMaterialOf(plate->GetAssortmentType(), plate->GetTarsaParam(), plate->GetQuorrelParam());
  if (const IBeltObjectParamPtr belt{params})
    return SheetMaterialOf(belt->GetAssortmentType(), belt->GetTarsaParam(), belt->GetQuorrelParam());
  return SheetMaterialOf(at_Unknown, nullptr, nullptr);
}

}  // namespace

bool CreateSheetObjects(FerrolanShapeEditor& editor, std::uint32_t section) {
  SheetBuild sheet;
  sheet.material = MaterialOfFirst(editor);
  sheet.section = section;
  TakeImportedMaterials(editor, sheet);
  // The qualified name bypasses virtual dispatch: an editor whose CreateObject override calls this
  // function would otherwise re-enter itself.
  return BuildSheetObjects(editor, sheet, [&editor] { return editor.FerrolanShapeEditor::CreateObject(); });
}

void ReportSheetBuildErrors(const ShapeEditor& editor, const std::wstring& name) {
  for (const std::wstring& reason : editor.GetBuildErrors())
    ZelkorAppl::Error(name + L": " + reason);
}
