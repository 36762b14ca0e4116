#pragma once
// The object editor of fastening elements: the user's bolt kits and the
// current one (copied from the configuration when the editor is made, and
// given back to it only when a new element is made), the hole group the
// element fastens, and the parts chosen from the fastener reference book for
// the group's hole diameter and the thickness of the joint. The parts live
// in the element's record only, so an element re-opened for editing shows
// and changes its own parts. Each made element gets the mass settings of the
// fasteners' steel, and each of its bodies its part's part-library id and
// material location.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ObjectKinds.h"
#include "core/ed_Ferrolan.h"
#include "holes_fastenings/FastenerRecords.h"

class FasteningElementEditor : public FerrolanShapeEditor {
public:
  FasteningElementEditor(std::shared_ptr<ShapeMng> mng, bool edit);

  bool CreateNewObjectByConfig() override;
  bool CreateObject() override;
  std::wstring GetWorkObjectGuid() const override { return FASTENINGELEMENT_GUID; }
  int GetEditCommand() const override { return EDIT_CMD_FASTENING_ELEMENT; }

  // The thread whose clearance hole a hole is: the smallest of the threads
  // for which the hole is neither narrower than the fine series' hole (M6
  // 6.4, M8 8.4, M10 10.5, M12 to M45 1 mm more, M48 and up 2 mm more) nor
  // wider than 2 mm more (below M20) or 3 mm more (from M20): hole 22 and 23
  // take M20, 18 M16, 24 M22. A hole wider than that for every thread it
  // passes takes the largest it passes; one narrower than every thread's
  // gives a thread below all, so that the book takes its smallest and says so.
  static double ThreadDiameterOfHole(double holeDiameter, const std::vector<double>& threads);
  // The same among the thread diameters of a bolt standard of the book.
  static double ThreadDiameterOfHole(double holeDiameter, const std::wstring& boltStandard);
  // The widest hole a bolt of the thread may stand in (an oversize hole):
  // 3 mm more below M16, 4 mm to M22, 6 mm at M24, 8 mm from M27. A wider
  // hole (70 mm for the book's largest bolt, M48) holds no joint.
  static double OversizeHole(double thread);
  // Tells the user when the thread a hole gets (the book's largest, or a
  // standard without the size between) is one whose oversize hole it is
  // wider than: the fastening holds no joint.
  static void TellHoleWiderThanThread(double holeDiameter, double thread, const std::wstring& boltStandard);

  // The kits the user chooses from and the one in use.
  const std::vector<FasteningSet>& GetKits() const { return m_fasteningKits; }
  std::size_t GetCurrentKitIndex() const { return m_currentKit; }
  // The current kit; false (kit untouched) when the index is outside the list.
  bool GetCurrentKit(FasteningSet& kit) const;
  bool SetCurrentKit(std::size_t index);
  // Removes the current kit; refused (false) for the last kit or an index
  // outside the list.
  bool DeleteCurrentKit();
  // Replaces the current kit; appends a kit (as the current one).
  bool ChangeCurrentKit(const FasteningSet& kit);
  void AddKit(const FasteningSet& kit);
  // Makes the kit the element's parts were chosen from current: the kit of
  // the list that is the same, else the element's own kit added to the
  // list (one composed in the command that made it). Nothing for an element
  // that keeps no kit.
  void AdoptOwnKit();
  // The first "Kit N" (N from 1) no kit is named, letter case ignored; empty
  // when all 9999 are taken.
  std::wstring CalcDefaultKitName() const;
  // The bolt standard of the current kit; empty without one.
  std::wstring GetBoltName() const;

  // The hole group the element fastens (empty: none); the typed joint
  // becomes the group's largest hole depth (0 without a group).
  void SetHoles(const IModelObjectPtr& group);
  IUserParametersPtr GetHolesRecord();
  // The thickness of the joint at the group's holes (the largest); 0
  // without a group.
  double GetMaxHoleDepth();
  // The parts of the current kit for the group's holes; false without a
  // group or a current kit. What does not fit is shown in a warning balloon
  // and the parts found are kept all the same. When the reference book
  // cannot give the kit (its files are at fault) the error message says why
  // and the element keeps the parts it had (false).
  bool UpdateFasteningSetByHoles();
  bool UpdateFasteningSet(double threadDiam, double width);
  // The parts of the current kit again, for the element's thread diameter
  // (the holes' when it has no bolt yet) and joint.
  bool UpdateFasteningSetAgain();
  // The element's parts: the bolt first, then the bolt-head side, then the
  // nut side.
  std::vector<Fastener> GetFasteningParam();
  void SetFasteningParam(const std::vector<Fastener>& fasteners);
  // Whether the element's record holds parts to build.
  bool HasParts();
  // The element's first bolt: thread diameter, step and length; 0 without one.
  double GetWorkThreadDiam();
  double GetBoltThreadStep();
  double GetBoltLength();
  // Another bolt of the kit's standard and the element's thread diameter;
  // false (nothing changed) when the standard has no bolt of that length
  // and step.
  bool UpdateBoltParam(double length, double threadStep);
  // The bolt head on the side the hole axis points to (true) or the other.
  bool GetDirection();
  void SetDirection(bool headAlongAxis);
  // The joint: measured from the model (automatic) or typed.
  bool GetAutoWidth();
  void SetAutoWidth(bool automatic);
  double GetFasteningWidth();
  void SetWidth(double width);

  IUserParametersPtr Record();

private:
  // Each body of the made elements: its part's part-library id and
  // material location.
  void MarkFastenerBodies();

  std::vector<FasteningSet> m_fasteningKits;
  std::size_t m_currentKit = 0;
};
