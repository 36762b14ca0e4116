#pragma once
// The property sheets of surface, body and profile insulation. A change made
// in the property list goes into the selected insulation through an editor
// of its kind (InsulationEditor), which rebuilds it and keeps the values used
// as the kind's last-used ones, as the command does.
#include "core/SectionCache.h"
#include <memory>
#include <string>
#include <vector>

#include "mardune/BaseLibProperies.h"
#include "zkapi/zkapi.h"

class InsulationEditor;
class ShapeMng;

class InsulationLibProperties : public BaseLibProperies {
public:
  using BaseLibProperies::BaseLibProperies;
  // Removes the property caches other sheets keep in the document.
  ~InsulationLibProperties() override;

  std::wstring GetGroupName() override;
  int GetPropertyID(int index) override;
  bool GetProperty(int index, IPropertyParamPtr param) override;
  bool UpdateProperty(IPropertyParamPtr param) override;
  // Applies the value and rebuilds the insulation; 1 in every case.
  int ApplyProperty(IPropertyParamPtr param) override;

protected:
  // The kind's rows in order, its GUID and an editor of it (for editing).
  virtual const std::vector<int>& Rows() const = 0;
  virtual const wchar_t* Kind() const = 0;
  virtual std::unique_ptr<InsulationEditor> MakeEditor(const std::shared_ptr<ShapeMng>& mng) const = 0;

private:
  SheetSectionCache m_cache{GetDocument()};  // removed with the sheet
  IUserObject3DPtr SelectedObject() const;
  // An editor holding the selected insulation; empty without one.
  std::unique_ptr<InsulationEditor> OpenSelected() const;
  void FillChoices(int id, InsulationEditor& editor, const IPropertyParamPtr& param) const;
  zkapi::PropertyValue Value(int id, InsulationEditor& editor) const;
  // Writes the value; false when the row changes nothing.
  bool Apply(int id, const zkapi::PropertyValue& value, InsulationEditor& editor) const;
};

class SurfaceInsulationLibProperties : public InsulationLibProperties {
public:
  using InsulationLibProperties::InsulationLibProperties;

protected:
  const std::vector<int>& Rows() const override;
  const wchar_t* Kind() const override;
  std::unique_ptr<InsulationEditor> MakeEditor(const std::shared_ptr<ShapeMng>& mng) const override;
};

class BodyInsulationLibProperties : public InsulationLibProperties {
public:
  using InsulationLibProperties::InsulationLibProperties;

protected:
  const std::vector<int>& Rows() const override;
  const wchar_t* Kind() const override;
  std::unique_ptr<InsulationEditor> MakeEditor(const std::shared_ptr<ShapeMng>& mng) const override;
};

class ProfileInsulationLibProperties : public InsulationLibProperties {
public:
  using InsulationLibProperties::InsulationLibProperties;

protected:
  const std::vector<int>& Rows() const override;
  const wchar_t* Kind() const override;
  std::unique_ptr<InsulationEditor> MakeEditor(const std::shared_ptr<ShapeMng>& mng) const override;
};
