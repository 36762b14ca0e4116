#pragma once
// A kind of object for the tests (a box built by a registered builder), an
// editor of that kind on the plug-in's editor base, and a command on the
// plug-in's process base that runs as a host process with a panel.
#include <string>

#include "core/FerrolanBaseProcess.h"
#include "core/ed_Ferrolan.h"
#include "zkapi/host.h"

namespace dispatch_test {

using zkapi::SmartPtr;

inline constexpr const wchar_t kBoxGuid[] = L"{6D1C2B8E-4F0A-4C35-9E61-0B7A2D5C9F13}";

// Registers the box builder while it lives.
class BoxKind {
public:
  BoxKind();
  ~BoxKind();
};

// A box user object put into the part's tree and built.
IModelObjectPtr AddBox(const SmartPtr<zkhost::HostDocument3D>& document);

class TestEditor : public FerrolanShapeEditor {
public:
  TestEditor(std::shared_ptr<ShapeMng> owner, bool editProc, int editCommand = 993)
      : FerrolanShapeEditor(std::move(owner), editProc), m_editCommand(editCommand) {}
  bool CreateNewObjectByConfig() override {
    ++newObjectsByConfig;
    return static_cast<bool>(CreateNewObject());
  }
  std::wstring GetWorkObjectGuid() const override { return kBoxGuid; }
  int GetEditCommand() const override { return m_editCommand; }

  int newObjectsByConfig = 0;

private:
  int m_editCommand;
};

class TestCommand : public FerrolanBaseProcess {
public:
  using FerrolanBaseProcess::FerrolanBaseProcess;

  // Starts as a host process with a panel.
  void RunProcess() override;
  void ShowControls() override;
  bool IsSameIdCommand(int command) override {
    return ownCommand < 0 ? FerrolanBaseProcess::IsSameIdCommand(command) : command == ownCommand;
  }
  void SetOtherMetalStructPositionPoint(IBodyPtr body, bool begin, SpecificPointType point) override;
  void SetPhantomPoint(const MbCartPoint3D& point, const MbVector3D& direction) override;

  // What the tests reach of the base.
  using FerrolanBaseProcess::ChangeDisplayGroupControlValue;
  using FerrolanBaseProcess::ClickInOtherSpecificStructSpecificPoint;
  using FerrolanBaseProcess::CreateOtherSpecificStructSpecificPointsControl;
  using FerrolanBaseProcess::FilterOtherSpecificStructSpecificPoint;
  using FerrolanBaseProcess::GetPositionPointTypeByRay;
  using FerrolanBaseProcess::m_curSpecPntObj;
  using FerrolanBaseProcess::m_currentButtSpecificPoints;
  using FerrolanBaseProcess::m_procType;
  using FerrolanBaseProcess::PickInOtherSpecificStructSpecificPoint;
  using FerrolanBaseProcess::UpdateDisplayGroupControls;
  using FerrolanBaseProcess::UpdateVisibleCheckPoints;
  void SetCursorInView(bool inView) { m_cursorInView = inView; }

  int ownCommand = -1;  // the command's own id; -1: the base's answer
  bool displayGroup = false;
  bool phantomLink = false;
  bool showAllPhantoms = false;
  // What the hooks were given.
  int positionPoints = 0;
  IBodyPtr positionBody;
  bool positionBegin = false;
  SpecificPointType position = sp_Unknown;
  int phantomPoints = 0;
  MbCartPoint3D phantomPoint;
};

}  // namespace dispatch_test
