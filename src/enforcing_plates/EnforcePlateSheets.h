#pragma once
// The property sheets of a selected stiffening plate, knee plate or
// butt-knee plate. A change loads the plate into a fresh editor of its kind
// and rebuilds it. The size and section properties open a dialog first; what
// is chosen there reaches the rebuild through a cache in the document that
// lives as long as the sheet: "CashedPropParams" (the packed section) in the
// storage "FerrolanCfg" and the storage "CashedTyposizes" (the sizes of the
// plate's form).
#include "core/SectionCache.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mardune/BaseLibProperies.h"
#include "mardune/EnforcePlate.h"
#include "mardune/FrameworkEnums.h"

class BaseEnforcePlateEditor;
class ShapeMng;

// What a row of a plate's property list is.
enum class PlateRow {
  None,  // no property at this index (-1)
  Group,
  Sizes,
  SortamentType,
  Sortament,
  Thickness,
  Location,
  Symmetry,
  Direction,
  Offset,
  Angle,
  CylinderPosition,
  Chamfer1,
  Chamfer2,
  Name,
  UseMaterial,
  MaterialName,
  CreateSpc,
  SpcSection,
  // The knee plate's bent flange.
  FlangeGroup,
  UseFlange,
  UseCut,
  CutForm,
  StraightCutPosition,
  RoundCutPosition,
  CutLength1,
  CutLength2,
  CutRadius1,
  CutRadius2,
  FlangeWidth,
  BendRadius,
  FlangeDirection,
};

class BaseEnforcePlateLibProperties : public BaseLibProperies {
public:
  BaseEnforcePlateLibProperties(const std::wstring& libName, void* resModule, IZelkorDocument3DPtr document,
                                bool readOnly);
  ~BaseEnforcePlateLibProperties() override;

  std::wstring GetGroupName() override;
  int GetPropertyID(int index) override;
  bool GetProperty(int index, IPropertyParamPtr param) override;
  bool UpdateProperty(IPropertyParamPtr param) override;
  int ApplyProperty(IPropertyParamPtr param) override;
  bool OnChoiceProperty(IPropertyParamPtr param) override;

  // The cache of a choice, kept in the document while the sheet lives.
  void SaveParamsToCache(const mardune::EnforcePlateRecord& plate);
  void ApplyParamsFromCache(mardune::EnforcePlateRecord& plate);
  void SaveTyposizesToCache(const mardune::EnforcePlateRecord& plate);
  void ApplyTyposizesFromCache(mardune::EnforcePlateRecord& plate);

  // The location a list text names (1 centre, 2 left, 3 right; 0: none).
  static std::uint32_t GetPlateLocationByStr(const std::wstring& text);
  // How the plate's first two base faces stand (mardune::StffeningPlateFacesTypes).
  std::uint32_t GetBaseFacesType(const mardune::EnforcePlateRecord& plate) const;

  AssortmentType GetAssortmentType() const { return m_assortmentType; }

protected:
  struct Row {
    PlateRow role;
    int id;
  };
  // The rows by index; the id of the size row is that of the plate's form.
  virtual const std::vector<Row>& Rows() const = 0;
  virtual int GroupText() const = 0;
  // The size property of a form (0: the form has no size dialog).
  virtual int SizesIdOfForm(std::int32_t form) const = 0;
  virtual std::int32_t FormOfSizesId(int id) const = 0;
  virtual const wchar_t* PictureOfForm(std::int32_t form, const mardune::EnforcePlateRecord& plate) const = 0;
  virtual std::unique_ptr<BaseEnforcePlateEditor> MakeEditor(const std::shared_ptr<ShapeMng>& mng) const = 0;
  // Whether a row shows for the plate as it is.
  virtual bool IsShown(PlateRow role, const mardune::EnforcePlateRecord& plate) const;

  std::optional<mardune::EnforcePlateRecord> SelectedPlate() const;

  AssortmentType m_assortmentType = at_Unknown;

private:
  SheetSectionCache m_cache{GetDocument()};
  SheetSizesCache m_sizesCache{GetDocument()};
  const Row* RowOfId(int id) const;
  // Applies a changed value to the plate in the editor; true when it is rebuilt.
  bool ApplyToPlate(BaseEnforcePlateEditor& editor, mardune::EnforcePlateRecord& plate, PlateRow role,
                    const zkapi::PropertyValue& value);
};

class StiffeningPlateStructLibProperties : public BaseEnforcePlateLibProperties {
public:
  using BaseEnforcePlateLibProperties::BaseEnforcePlateLibProperties;

protected:
  const std::vector<Row>& Rows() const override;
  int GroupText() const override;
  int SizesIdOfForm(std::int32_t form) const override;
  std::int32_t FormOfSizesId(int id) const override;
  const wchar_t* PictureOfForm(std::int32_t form, const mardune::EnforcePlateRecord& plate) const override;
  std::unique_ptr<BaseEnforcePlateEditor> MakeEditor(const std::shared_ptr<ShapeMng>& mng) const override;
};

class KneePlateStructLibProperties : public BaseEnforcePlateLibProperties {
public:
  using BaseEnforcePlateLibProperties::BaseEnforcePlateLibProperties;

protected:
  const std::vector<Row>& Rows() const override;
  int GroupText() const override;
  int SizesIdOfForm(std::int32_t form) const override;
  std::int32_t FormOfSizesId(int id) const override;
  const wchar_t* PictureOfForm(std::int32_t form, const mardune::EnforcePlateRecord& plate) const override;
  std::unique_ptr<BaseEnforcePlateEditor> MakeEditor(const std::shared_ptr<ShapeMng>& mng) const override;
  bool IsShown(PlateRow role, const mardune::EnforcePlateRecord& plate) const override;
};

class ButtKneeLibProperties : public BaseEnforcePlateLibProperties {
public:
  using BaseEnforcePlateLibProperties::BaseEnforcePlateLibProperties;

protected:
  const std::vector<Row>& Rows() const override;
  int GroupText() const override;
  int SizesIdOfForm(std::int32_t form) const override;
  std::int32_t FormOfSizesId(int id) const override;
  const wchar_t* PictureOfForm(std::int32_t form, const mardune::EnforcePlateRecord& plate) const override;
  std::unique_ptr<BaseEnforcePlateEditor> MakeEditor(const std::shared_ptr<ShapeMng>& mng) const override;
  bool IsShown(PlateRow role, const mardune::EnforcePlateRecord& plate) const override;
};
