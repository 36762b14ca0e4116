#pragma once
// What the surface plate and belt commands share: the start of the host
// process, the end (build, then the next object from the configuration with
// the values of the one just made, or teardown), the properties tab (name,
// material, marking, specification, colour) and the choice of a sheet
// section from the catalogue.
#include <memory>
#include <string>

#include "core/FerrolanBaseProcess.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ShapeMng.h"
#include "mardune/ZelkorAppl.h"

namespace sheet_ids {
inline constexpr int kSectionPreview = 30365;
inline constexpr int kPropertiesTab = 30346;
inline constexpr int kMarking = 30402;
inline constexpr int kDisplayName = 30347;
inline constexpr int kUseMaterial = 30348;
inline constexpr int kMaterial = 30364;
inline constexpr int kCreateSpc = 30357;
inline constexpr int kSpcSection = 30360;
inline constexpr int kNotSheetText = 30609;
}  // namespace sheet_ids

class SheetProcess : public FerrolanBaseProcess {
public:
  // command: the host command that starts it.
  SheetProcess(ShapeEditorPtr editor, FerrolanProcessType procType, IModelObjectPtr workObject, int command);

  // The command's own button: enabled, checked in the command's document.
  bool ContextMenuState(int comm, bool& enable, bool& checked, IZelkorDocument3DPtr forDoc) override;
  bool OpenHelp() override;
  bool IsSameIdCommand(int command) override { return command == m_command; }

  void RunProcess() override;
  bool Run() override;
  bool EndProcess() override;
  // Enter needs a base face.
  void SetEnterEnable() override;
  bool OnUserMenuCommand(IPropertyControlPtr control, int menuItemId) override;
  // A changed control: one of the properties tab, or the command's own
  // (ChangeOwnControl); the panel, highlight and phantom follow.
  bool OnChangeControlValue(IPropertyControlPtr control) override;

protected:
  // Makes the command's hot points on its host process (when it starts).
  virtual void CreateHotPoints(const IProcess3DPtr& process) { (void)process; }
  // The number of base faces of the object the panel shows.
  virtual std::size_t BaseFacesCount() = 0;
  // The next object takes the values of the one just made, not where it
  // lies: its faces (and borders) are cleared here, and the picking starts
  // again.
  virtual void ForgetPlace() = 0;
  // A change of one of the command's own controls; false when it is none.
  virtual bool ChangeOwnControl(const IPropertyControlPtr& control) = 0;
  // Sets the sheet's thickness from a chosen catalogue section ("ts"), its
  // source and material; the section's packed parameters are already in the
  // object.
  virtual void TakeSheetSection(double thick, const std::wstring& material) = 0;
  virtual IShapeTarsaParamPtr SectionTarsa() = 0;
  virtual AssortmentType SectionSource() = 0;
  // The specification section of the object and its setter.
  virtual std::uint32_t SpcSection() = 0;
  virtual void SetSpcSection(std::uint32_t section) = 0;

  void CreateSectionPreview();
  void CreatePropertyTab();
  void UpdatePropertyTab();
  // The catalogue choice of a sheet section: true when one was taken. A
  // section that is no sheet, or has no thickness, is refused with a message
  // and the packed parameters are put back when the source was the catalogue.
  bool SelectFromTarsa();
  void RefreshAll();

private:
  // A change of a control of the properties tab; false when it is none of
  // them. refresh: the panel and phantom should follow.
  bool ChangePropertyTabValue(const IPropertyControlPtr& control, bool& result, bool& refresh);

  int m_command;

  // Builds the objects; false when one did not build (reported).
  bool CreateObjects();
  // A fresh object from the configuration with the values of the one made.
  void ResetForNext();
  void TearDown();
};

// Starts a sheet command on the object the host re-opens, or on a new one.
template <class Process>
void RunSheetProcess(const std::shared_ptr<ShapeMng>& mng, FerrolanProcessType kind) {
  if (!mng)
    return;
  const IModelObjectPtr edited(ZelkorAppl::GetEditMacroObject(mng->GetDocument()));
  std::shared_ptr<BaseProcess> process = std::make_shared<Process>(mng, kind, edited);
  process->RunProcess();
}
