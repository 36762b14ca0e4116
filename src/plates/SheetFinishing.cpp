// The build of surface plates and belts and the finishing of what was built.
#include "plates/SheetFinishing.h"

#include "mardune/MetalStructParam.h"
#include "mardune/ObjectProperties.h"
#include "mardune/SheetParams.h"
#include "mardune/ZelkorAppl.h"
#include "plates/SheetObjectConfig.h"

namespace {

constexpr double kDefaultDensity = 7.856;  // g/cm3

struct SheetMaterial {
  std::wstring name = DefaultMaterialText();
  std::wstring location;
  double density = kDefaultDensity;
};

// The material of the first object's section.
SheetMaterial MaterialOfFirst(FerrolanShapeEditor& editor) {
  SheetMaterial material;
  const IAPIObjectPtr params = editor.GetObjectParam(std::uint64_t{0});
  AssortmentType source = at_Unknown;
  IShapeTarsaParamPtr tarsa;
  IShapeQuorrelParamPtr quorrel;
  if (const ISurfacePlateObjectParamPtr plate{params}) {
    source = plate->GetAssortmentType(), tarsa = plate->GetTarsaParam(), quorrel = plate->GetQuorrelParam();
  } else if (const IBeltObjectParamPtr belt{params}) {
    source = belt->GetAssortmentType(), tarsa = belt->GetTarsaParam(), quorrel = belt->GetQuorrelParam();
  }
  if (source == at_Tarsa && tarsa && tarsa->GetDensity() > 0.0) {
    material.density = tarsa->GetDensity();
    material.name = tarsa->GetMaterial();
    material.location = tarsa->GetLocation();
  } else if (source == at_Quorrel && quorrel && quorrel->GetDensity() > 0.0) {
    material.density = quorrel->GetDensity();
    material.name = quorrel->GetSortamentName();
  }
  return material;
}

}  // namespace

bool CreateSheetObjects(FerrolanShapeEditor& editor, std::uint32_t section) {
  (void)section;
  const SheetMaterial material = MaterialOfFirst(editor);
  const bool built = editor.FerrolanShapeEditor::CreateObject();
  for (UserObjectParam& entry : editor.GetWorkObjects()) {
    const IUserObject3DPtr user{entry.m_object};
    if (!user || !user->IsInModel())
      continue;
    if (!material.name.empty())
      ZelkorAppl::SetMassInertiaParams(entry.m_object, false, material.density, 0.0, material.name, true);
    if (!material.location.empty())
      ZelkorAppl::SetObjectTarsaLocation(entry.m_object, material.location, true);
    editor.SetColorToBodies(entry);
    editor.SetMarkingToBodies(entry.m_object);
    for (const IBodyPtr& body : ZelkorAppl::GetResultBodies(entry.m_object, true))
      if (body)
        ZelkorAppl::SetBodyCreateSpcObject(body, editor.GetCreateSpcObj());
  }
  return built;
}

void ReportSheetBuildErrors(const ShapeEditor& editor, const std::wstring& name) {
  for (const std::wstring& reason : editor.GetBuildErrors())
    ZelkorAppl::Error(name + L": " + reason);
}
