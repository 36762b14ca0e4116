#pragma once
// The object editor of fastening elements: the bolt kits of the
// configuration and the current one, the hole group the element fastens,
// and the parts chosen from the fastener reference book for the group's hole
// diameter and the thickness of the joint. Each made element gets the mass
// settings of the fasteners' steel.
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

  // The thread diameter a hole takes: 2 mm less below 20 mm, else 3 mm less.
  static double ThreadDiameterOfHole(double holeDiameter);

  // The kits of the configuration and the one in use.
  std::vector<FasteningSet> GetKits();
  std::uint32_t GetCurrentKit();
  bool SetCurrentKit(std::uint32_t index);
  // Removes the current kit; refused (false) for the last kit or an index
  // outside the list.
  bool DeleteCurrentKit();
  // Replaces the current kit; appends a kit (as the current one).
  bool ChangeCurrentKit(const FasteningSet& kit);
  void AddKit(const FasteningSet& kit);
  // The first "Kit N" (N from 1) no kit is named, letter case ignored; empty
  // when all 9999 are taken.
  std::wstring CalcDefaultKitName();
  // Stores the kits in the document's configuration at once.
  void StoreKits();
  // The parts of the current kit again for the last diameter and width.
  bool UpdateFasteningSetAgain();

  // The hole group the element fastens (empty: none).
  void SetHoles(const IModelObjectPtr& group);
  IUserParametersPtr GetHolesRecord();
  // The thickness of the joint at the group's first hole; 0 without one.
  double GetMaxHoleDepth();
  // The parts of the current kit for the group's holes; false without a
  // group or a current kit. What does not fit is shown in a warning balloon
  // and the parts found are kept all the same. When the reference book
  // cannot give the kit (its files are at fault) the error message says why
  // and the element keeps the parts it had (false).
  bool UpdateFasteningSetByHoles();
  bool UpdateFasteningSet(double threadDiam, double width);
  // The parts chosen last.
  const std::vector<Fastener>& GetFasteners() const { return m_fasteners; }
  // Whether the element's record holds parts to build.
  bool HasParts();
  // The bolt among them (null without one), its thread and length.
  const BOLT_PARAM* GetBolt() const;
  double GetWorkThreadDiam() const;
  double GetBoltThreadStep() const;
  double GetBoltLength() const;
  // Another bolt of the kit's standard and the same diameter; false (nothing
  // changed) when the standard has no bolt of that length and step.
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
  void WriteParts();

  std::vector<Fastener> m_fasteners;
  double m_threadDiam = 0.0;
  double m_width = 0.0;
};
