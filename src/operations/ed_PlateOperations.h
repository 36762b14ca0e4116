#pragma once
// The editors of the operations on plates: punctures (openings where
// profiles pass through plates, shaped by fragments), patches (plates
// closing a puncture) and unstitching (a plate split by border planes).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ed_Ferrolan.h"
#include "mardune/PlateOperations.h"
#include "mardune/Unstitch.h"
#include "operations/FragmentSelector.h"
#include "zkapi/zkapi.h"

// A new file for a parametrised copy of a fragment, in the session's folder
// of copies; the folder and every copy in it go when the plug-in unloads.
std::wstring NewFragmentCopyName();

// Whether a body may be cut or split: a solid that is not a profile's.
bool IsPlateLikeBody(const IBodyPtr& body);

class PunctureEditor : public FerrolanShapeEditor, public FerrolanFragmentSelectorImp {
public:
  PunctureEditor(std::shared_ptr<ShapeMng> owner, bool editProc);

  IPunctureOperationParamPtr GetPunctureParam();
  // Lists an existing puncture; its fragment becomes the current one.
  IAPIObjectPtr AddObject(const IModelObjectPtr& object) override;
  bool CreateNewObjectByConfig() override;
  // Builds the punctures and, for a new one that asks for it, its patch.
  bool CreateObject() override;
  void SynchronizeWithConfig() override {}
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override;

  bool IsGoodCuttingObject(const IBodyPtr& body) const;
  // A profile the current fragment is for.
  bool IsGoodFormingObject(const IBodyPtr& body) const;
  // Toggles a body in the first puncture's lists; false when it is not one
  // the list takes (a null body included).
  bool AddOrRemoveCuttingObject(const IBodyPtr& body);
  bool AddOrRemoveFormingObject(const IBodyPtr& body);
  bool IsCanPatched();
  // Makes current the fragment of the type and the first of the profile
  // types that is for every forming profile picked, and gives it to the first
  // puncture; false (nothing changed) when there is none, or when none is for
  // the profiles (they are named: their openings would be another profile's).
  bool SetCurrentFileName_(const std::wstring& type, const std::vector<std::wstring>& profileTypes);
  // Gives the current fragment to a puncture: one parametrised copy for
  // each of its forming profiles. A profile whose table row gives no
  // opening is named with the fragment file, the row and the reason.
  bool SetSectionFromCurrentFile(const IModelObjectPtr& object);
  // A new copy of a fragment parametrised for an object (with additional
  // variables besides the section's sizes).
  std::wstring GetFinalFragment(const std::wstring& fragment, const IZelkorAPIObjectPtr& object,
                                const mardune::VariableMap& additional);
  void GetFormingObjectNames(std::vector<std::wstring>& names);

  bool GetCreatePatch() const { return m_createPatch; }
  void SetCreatePatch(bool create) { m_createPatch = create; }
  std::uint32_t GetSectionNum() const { return m_sectionNum; }

private:
  bool Toggle(const IBodyPtr& body, bool forming);
  void ReportRowFault(const IBodyPtr& profile, const std::wstring& reason);

  bool m_createPatch = true;
  std::uint32_t m_sectionNum = 0;
};

class PatchEditor : public FerrolanShapeEditor {
public:
  using FerrolanShapeEditor::FerrolanShapeEditor;

  IPatchParamPtr GetPatchParam();
  // A puncture a patch can close: a puncture whose opening is made.
  static bool IsPatchablePuncture(const IModelObjectPtr& object);
  // The first patch closes the puncture; false for one it cannot close.
  bool SetPuncture(const IModelObjectPtr& puncture);
  // The patch closes no puncture any more.
  void ClearPuncture();
  IModelObjectPtr GetPuncture() const { return m_puncture; }
  void SetSectionNum(std::uint32_t section) { m_sectionNum = section; }
  std::uint32_t GetSectionNum() const { return m_sectionNum; }

  bool CreateNewObjectByConfig() override;
  bool CreateObject() override;
  void SynchronizeWithConfig() override {}
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override;

private:
  IModelObjectPtr m_puncture;
  std::uint32_t m_sectionNum = 0;
};

// The plate of the first unstitch and its borders are the framework's
// (SharedUnstitchEditor); a plate is any body but a profile's.
class UnstitchEditor : public FerrolanShapeEditor, public SharedUnstitchEditor {
public:
  using FerrolanShapeEditor::FerrolanShapeEditor;

  IUnstitchOperationParamPtr GetUnstitchParam();
  IUnstitchOperationParamPtr GetWorkUnstitchObjectParam() override { return GetUnstitchParam(); }
  bool IsGoodUnstitchObject(const IBodyPtr& body) const override { return IsPlateLikeBody(body); }
  bool CreateNewObjectByConfig() override;
  // Builds, then gives the bodies split off the plate what the plate has:
  // its colour, layer, mass settings and specification line.
  bool CreateObject() override;
  void SynchronizeWithConfig() override {}
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override;
};
