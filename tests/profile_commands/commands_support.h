#pragma once
// The host model with the plug-in loaded in the test's own process, for the
// profile commands: a part document, the user's actions, construction
// objects to pick, and the start of a command held by the test so that its
// state can be read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Ferrolan.h"
#include "core/ed_Ferrolan.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "profiles/vp_MetalStructByCurve.h"
#include "profiles/vp_MetalStructByPointAndVector.h"
#include "profiles/vp_MetalStructByPoints.h"
#include "profiles/vp_MetalStructsByGen.h"
#include "res/Ferrolan_res.h"
#include "zkapi/construction.h"
#include "zkapi/host.h"
#include "zkapi/host_actions.h"
#include "test_paths.h"

namespace commands_test {

using zkapi::SmartPtr;

inline std::filesystem::path PluginPath() { return test_paths::Plugin(); }

class CommandsHost {
public:
  CommandsHost() : app(zkapi::MakeObject<zkhost::HostApplication>()) {
    auto library = app->AddLibrary(L"Ferrolan", PluginPath().wstring());
    library->GetHostDictionary()->LoadFile((PluginPath().parent_path() / "Texts" / "Ferrolan.tsv").string());
    EXPECT_TRUE(LoadZelkorLibrary(*app, actions));
    document = SmartPtr<zkhost::HostDocument3D>(app->NewDocument(zkDocumentPart));
    user = std::make_unique<zkhost::UserActions>(*app);
  }
  ~CommandsHost() {
    if (user->Running()) user->Esc();
    while (!app->Documents().empty()) app->CloseDocument(app->Documents().back());
    ZelkorAppl::ResetZelkor();
  }

  ShapeMngPtr Manager() const { return CreateShapeMng(LIBRARYNAMEW(), GetFerrolanResModule(), document); }
  IPartPtr Part() const { return document->GetWorkPart(); }

  // A command made and started as its factory does, held by the test too.
  template <class Process>
  std::shared_ptr<Process> Start(FerrolanProcessType kind, IModelObjectPtr edited = {}) {
    auto process = std::make_shared<Process>(Manager(), kind, edited);
    process->RunProcess();
    return process;
  }

  // Construction objects put into the part.
  IModelObjectPtr AddPoint(const MbCartPoint3D& point, const std::wstring& name) {
    return Add(zkapi::CreatePointObject(*Part(), point), name);
  }
  IModelObjectPtr AddCurve(zkapi::ConstructionCurve kind, const std::vector<MbCartPoint3D>& points,
                           const std::wstring& name) {
    return Add(zkapi::CreateCurveObject(*Part(), kind, points), name);
  }
  IModelObjectPtr AddBox(const MbCartPoint3D& corner, const MbVector3D& sizes, const std::wstring& name) {
    return Add(zkapi::CreateBoxObject(*Part(), corner, sizes), name);
  }
  // Edge i of an object's first body.
  IModelObjectPtr Edge(const IModelObjectPtr& object, int index) const {
    SmartPtr<zkhost::HostUserObject> user(object);
    return IModelObjectPtr(user->Bodies().begin()->second->GetHostEdge(index));
  }
  IModelObjectPtr Face(const IModelObjectPtr& object, int index) const {
    SmartPtr<zkhost::HostUserObject> user(object);
    return IModelObjectPtr(user->Bodies().begin()->second->GetHostFace(index));
  }

  // The cursor moved over empty space to a point (no click).
  void MoveCursor(const MbCartPoint3D& point) {
    auto running = user->Running();
    document->SetCursorRay(MbCartPoint3D(point.x, point.y, point.z + 1000), MbVector3D(0, 0, -1));
    running->Sinks().All([&](zkapi::IProcess3DEvents& s) { return s.PlacementChange(MbPlacement3D(point)); });
    document->FrameEvents().All([](zkapi::IDocumentFrameEvents& s) { return s.MouseMove(0, 0, 0); });
  }

  // The running command's panel.
  SmartPtr<zkhost::HostControl> Control(int id) const { return user->FindControl(id); }
  std::wstring ControlText(int id) const {
    auto control = Control(id);
    return control ? control->GetValueText() : L"<none>";
  }
  bool IsPickField(int id) const {
    SmartPtr<zkapi::IPropertyEdit> edit(Control(id));
    return edit && edit->GetCheckState() == zkCheckCurrent;
  }
  std::wstring Prompt() const {
    auto running = user->Running();
    return running ? running->GetPrompt() : L"<none>";
  }
  bool EnterEnabled() const {
    auto running = user->Running();
    return running && running->Panel() && running->Panel()->GetButtonEnabled(pbEnter);
  }
  std::vector<SmartPtr<zkhost::HostUserObject>> Objects() const { return document->AllObjects(); }

  SmartPtr<zkhost::HostApplication> app;
  zkhost::LibraryActions actions;
  SmartPtr<zkhost::HostDocument3D> document;
  std::unique_ptr<zkhost::UserActions> user;

private:
  IModelObjectPtr Add(SmartPtr<zkapi::IUserObject3D> object, const std::wstring& name) {
    EXPECT_TRUE(object);
    object->SetName(name);
    EXPECT_TRUE(Part()->AddObject(object));
    return IModelObjectPtr(object);
  }
};

// The parameters of a command's profile 0.
template <class Process>
IMetalStructObject3DParamPtr Profile0(const Process& process) {
  return IMetalStructObject3DParamPtr(process.GetEditor()->GetObjectParam(std::uint64_t{0}));
}

inline std::wstring Text(int id) { return LoadStr(id); }

}  // namespace commands_test
