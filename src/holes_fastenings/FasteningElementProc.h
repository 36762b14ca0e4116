#pragma once
// The command that sets bolts into a hole group (host command 32) or
// re-opens a fastening element (edit command 984): the user picks the hole
// group and chooses the bolt kit; the parts come from the fastener reference
// book for the group's hole diameter and the thickness of the joint. Enter
// makes the element and, while creating, starts the next one; Esc ends the
// command and leaves no unfinished element.
#include <memory>
#include <string>
#include <vector>

#include "holes_fastenings/HoleFasteningProcess.h"
#include "holes_fastenings/FasteningElementEditor.h"

// The kit list's two buttons: edit the kit, delete it.
inline constexpr int kCustomizeKitButton = 13530;
inline constexpr int kDeleteKitButton = 13617;

class FasteningElementProc : public HoleFasteningProcess {
public:
  FasteningElementProc(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind, IModelObjectPtr workObject);
  ~FasteningElementProc() override;

  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseDown(IAPIObjectPtr object) override;
  void SetEnterEnable() override;
  bool EndProcess() override;
  std::wstring GetProcessName() override;
  std::wstring GetHint() override;
  int GetFirstTabID() override;
  int GetFirstTabBmpImage() override;
  void ShowControls() override;
  void UpdateControls() override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool OpenHelp() override;
  bool IsSameIdCommand(int command) override;
  // The command's own item: ticked in the document it runs in.
  // Tab: the bolt head to the other side, for this and the next elements.
  void ChangeDirection() override;

  FasteningElementEditor* Editor() const;

  // The kit actions of the panel: edit the current kit in the bolt-kit
  // dialog, compose a new one from a copy of it, delete it. A dialog left
  // without OK changes nothing.
  bool CustomizeKit();
  bool NewKit();
  bool DeleteKit();

protected:
  void Refresh() override;
  // The info window above the panel tells what the command does.
  void PrepareView() override;

private:
  void FillNumbers(int id, const std::vector<double>& values, double current, bool enabled);
  bool ChangeNumber(int id, double value);
};
