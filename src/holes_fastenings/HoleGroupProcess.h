#pragma once
// The command that drills a hole group (host command 21) or re-opens one
// (edit command 987). A pick on a face drills the face's body (a second pick
// of the body takes it off the list) and, for the first body, places the
// grid at the picked point with the hole axis along the face's normal. The
// panel sets the diameter, the offsets and turn of the grid, the counts,
// steps, step modes and scheme. Enter makes the group; a new group is then
// started with the values just used.
#include <memory>
#include <string>

#include "holes_fastenings/HoleFasteningProcess.h"
#include "holes_fastenings/HoleGroupEditor.h"

namespace hole_ids {
inline constexpr int kPositionTab = 30410;
inline constexpr int kGridTab = 30496;
inline constexpr int kRotation = 30421;
inline constexpr int kOffset1 = 30424;
inline constexpr int kOffset2 = 30427;
inline constexpr int kN1 = 30450;
inline constexpr int kN2 = 30451;
inline constexpr int kStep1 = 30452;
inline constexpr int kStep2 = 30453;
inline constexpr int kMode1 = 30454;
inline constexpr int kMode2 = 30455;
inline constexpr int kScheme = 30456;
inline constexpr int kMaxCommandCount = 100;
inline constexpr int kDeleteRows = 2;
inline constexpr int kHelpTopic = 21;
}  // namespace hole_ids

class HoleGroupProcess : public HoleFasteningProcess {
public:
  HoleGroupProcess(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind, IModelObjectPtr workObject);
  ~HoleGroupProcess() override;

  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseDown(IAPIObjectPtr object) override;
  void SetEnterEnable() override;
  bool EndProcess() override;
  std::wstring GetProcessName() override;
  std::wstring GetHint() override;
  int GetFirstTabID() override;
  int GetFirstTabBmpImage() override { return GetFirstTabID(); }
  void ShowControls() override;
  void UpdateControls() override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool OnSelectItem(IPropertyControlPtr control, int index, bool selected) override;
  bool OpenHelp() override;
  bool IsSameIdCommand(int command) override;

  HoleGroupEditor* Editor() const;
  // Removes the rows of the objects list that are ticked, from the highest
  // row down, so that each removes the body its row showed.
  void RemoveCheckedRows();

protected:
  void Refresh() override;

private:
  void FillObjectsList();

  int m_selectedBody = -1;
};
