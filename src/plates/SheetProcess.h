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
  SheetProcess(ShapeEditorPtr editor, FerrolanProcessType procType, IModelObjectPtr workObject);

  void RunProcess() override;
  bool Run() override;
  bool EndProcess() override;
  // Enter needs a base face.
  void SetEnterEnable() override;
  bool OnUserMenuCommand(IPropertyControlPtr control, int menuItemId) override;

protected:
  // The number of base faces of the object the panel shows.
  virtual std::size_t BaseFacesCount() = 0;
  // The next object takes the values of the one just made, not where it
  // lies: its faces (and borders) are cleared here, and the picking starts
  // again.
  virtual void ForgetPlace() = 0;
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
  // A change of a control of the properties tab; false when it is none of
  // them. refresh: the panel and phantom should follow.
  bool ChangePropertyTabValue(const IPropertyControlPtr& control, bool& result, bool& refresh);
  // The catalogue choice of a sheet section: true when one was taken. A
  // section that is no sheet, or has no thickness, is refused with a message
  // and the packed parameters are put back when the source was the catalogue.
  bool SelectFromTarsa();
  void RefreshAll();

private:
  // Builds the objects; false when one did not build (reported).
  bool CreateObjects();
  // A fresh object from the configuration with the values of the one made.
  void ResetForNext();
  void TearDown();
};
