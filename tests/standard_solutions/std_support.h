#pragma once
// The plug-in in the host model with a standard-solution editor over the
// active part, and members made through their own editors.
#include <gtest/gtest.h>

#include "holes_fastenings/HoleGroupEditor.h"
#include "mardune/ZelkorApplModel.h"
#include "plates/PlateStructEditor.h"
#include "plugin_host.h"
#include "profiles/MetalStructEditor.h"
#include "standard_solutions/ed_StandartSolution.h"
#include "zkapi/builders.h"

namespace std_test {

// The box and the volume of an object's solid (empty and 0 without one).
inline MbCube BoxOf(const IModelObjectPtr& object) {
  const auto solid = zkapi::GetBodySolid(ZelkorAppl::GetBodyObj(object));
  return solid ? solid->GetBoundingBox() : MbCube();
}
inline double VolumeOf(const IModelObjectPtr& object) {
  const auto solid = zkapi::GetBodySolid(ZelkorAppl::GetBodyObj(object));
  return solid ? solid->CalculateMassProperties().volume : 0.0;
}

// The base editor as the save and apply editors derive it.
class Editor : public StdSolutionBaseEditor {
public:
  using StdSolutionBaseEditor::StdSolutionBaseEditor;
  bool IsComplete() const override { return true; }
  bool IsSave() const override { return save; }
  using StdSolutionBaseEditor::m_baseObjects;
  using StdSolutionBaseEditor::m_createdObjs;
  bool save = false;  // the save direction: into knot coordinates
};

class Fixture : public test_support::PluginHostFixture {
protected:
  std::unique_ptr<Editor> MakeEditor() { return std::make_unique<Editor>(Manager(), false); }

  // A profile of the configured section between two points.
  IUserObject3DPtr Profile(const MbCartPoint3D& from, const MbCartPoint3D& to) {
    MetalStructEditor editor(Manager(), false);
    EXPECT_TRUE(editor.CreateNewObjectByConfig());
    editor.SetBuildingType(msb_Points);
    const IMetalStructObject3DParamPtr params(editor.GetObjectParam(std::uint64_t{0}));
    params->SetPoint(true, from);
    params->SetPoint(false, to);
    EXPECT_TRUE(editor.CreateObject());
    IUserObject3DPtr made(editor.GetObjectByIndex(0));
    editor.StopEditing();
    return made;
  }

  // A plate at the origin, 300 x 200 x 10.
  IUserObject3DPtr Plate() {
    PlateStructEditor editor(Manager(), false);
    EXPECT_TRUE(editor.CreateNewObjectByConfig());
    const IPlateObject3DParamPtr plate = editor.GetWorkObjectParam();
    plate->SetLength(300);
    plate->SetWidth(200);
    plate->SetThickness(10);
    plate->GetPointOnSurfaceParam()->SetPoint(MbCartPoint3D());
    plate->GetPointOnSurfaceParam()->SetPointIsSet(true);
    EXPECT_TRUE(editor.CreateObject());
    IUserObject3DPtr made(editor.GetObjectByIndex(0));
    editor.StopEditing();
    return made;
  }

  // One hole of the configured diameter through a body, at a point of its
  // top face (normal +Z).
  IModelObjectPtr Drill(const IUserObject3DPtr& object, const MbCartPoint3D& at) {
    HoleGroupEditor editor(Manager(), false);
    EXPECT_TRUE(editor.CreateNewObjectByConfig());
    editor.Place(at, MbVector3D(0, 0, 1), MbVector3D(1, 0, 0));
    editor.AddRemoveObject(BodyOf(object));
    EXPECT_TRUE(editor.CreateObject());
    IModelObjectPtr made(editor.GetObjectByIndex(0));
    editor.StopEditing();
    return made;
  }

  static IBodyPtr BodyOf(const IUserObject3DPtr& object) { return ZelkorAppl::GetBodyObj(IModelObjectPtr(object)); }
};

}  // namespace std_test
