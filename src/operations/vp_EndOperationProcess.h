#pragma once
// The base of the operation commands (groove, chamfer, rounding, puncture,
// patch, unstitch, insulation): the start of the host process, the command
// cycle (Enter builds the objects and a new command starts at once; a command
// opened on an existing object rebuilds it and ends; a build that fails is
// reported and the command goes on with the user's choice), and the texts and
// ids one command differs in.
#include <memory>
#include <string>

#include "core/FerrolanBaseProcess.h"
#include "mardune/ShapeMng.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplModel.h"

class EndOperationProcess : public FerrolanBaseProcess {
public:
  struct Identity {
    int command;      // the host command (also the help topic)
    int processName;  // text of the panel's caption
    int createHint;   // prompt while nothing is chosen
    int hint;         // once something is chosen
    int contextMenu;  // 0: none
  };

  EndOperationProcess(ShapeEditorPtr editor, FerrolanProcessType kind, IModelObjectPtr edited, bool createEmptyObj,
                   const Identity& identity);

  void RunProcess() override;
  bool Run() override;
  bool EndProcess() override;
  void SetEnterEnable() override;
  std::wstring GetHint() override;
  int GetContextMenuID() override { return m_identity.contextMenu; }
  bool ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document) override;
  bool OpenHelp() override;
  bool IsSameIdCommand(int command) override { return command == m_identity.command; }
  std::wstring GetProcessName() override;
  int GetFirstTabID() override;

protected:
  bool IsEditing() const { return m_editor && m_editor->IsEditProcess(); }
  // Parts of the command made once its host process is prepared.
  virtual void StartParts() {}
  // Whether the user chose what the command needs to build.
  virtual bool IsComplete() const { return m_editor && m_editor->GetObjectsCount() > 0; }
  // What the next run of the command starts from.
  virtual void PrepareNext() {}
  // Lets go of what the command holds for the objects it chose.
  virtual void ReleaseChoice() {}
  // Shows again what the command keeps out of view, before a build (the
  // objects are built shown).
  virtual void ShowHidden() {}
  // The panel and the phantom show new values.
  void Refresh();

private:
  void TearDown();

  Identity m_identity;
};

// The factory of an operation command: the command runs on the object the
// host edits (none for a new one) and lives while the host runs it.
template <class Process>
void StartOperationCommand(const std::shared_ptr<ShapeMng>& mng, FerrolanProcessType kind) {
  if (!mng) return;
  const IModelObjectPtr edited(ZelkorAppl::GetEditMacroObject(mng->GetDocument()));
  std::make_shared<Process>(mng, kind, edited)->RunProcess();
}

// The body of a picked object (the object's own body for a body or a face).
inline IBodyPtr PickedBody(const IAPIObjectPtr& object) {
  const IModelObjectPtr model(object);
  return model ? ZelkorAppl::GetBodyObj(model) : IBodyPtr();
}
