#pragma once
// The property sheets of grooves, chamfers and roundings. A change made in
// the property list goes straight into the selected object's parameters
// through an editor of its kind and rebuilds it; the configuration is left
// as it is.
#include <memory>
#include <string>

#include "mardune/BaseLibProperies.h"
#include "mardune/EndOperations.h"
#include "zkapi/zkapi.h"

class CornerOperationEditor;
class ShapeMng;

class CornerOperationLibProperties : public BaseLibProperies {
public:
  using BaseLibProperies::BaseLibProperies;
  std::wstring GetGroupName() override;
  int GetPropertyID(int index) override;
  bool GetProperty(int index, IPropertyParamPtr param) override;
  bool UpdateProperty(IPropertyParamPtr param) override;
  int ApplyProperty(IPropertyParamPtr param) override;

  struct Row {
    int id;
    zkObjectPropertyControlTypeEnum kind;
    double minimum = 0.0;
    double maximum = 0.0;
  };

protected:
  // The row shown at an index for the object's parameters: 0 past the end,
  // -1 for a row not shown.
  virtual int RowAt(int index, const IAPIObjectPtr& params) const = 0;
  virtual const Row* FindRow(int id) const = 0;
  virtual bool Editable(int id, const IAPIObjectPtr& params) const { return (void)id, (void)params, true; }
  virtual zkapi::PropertyValue Value(int id, const IAPIObjectPtr& params) const = 0;
  // Writes the value; false when the row changes nothing.
  virtual bool Apply(int id, const zkapi::PropertyValue& value, const IAPIObjectPtr& params) const = 0;
  virtual std::unique_ptr<CornerOperationEditor> MakeEditor(const std::shared_ptr<ShapeMng>& mng) const = 0;
  virtual const wchar_t* Kind() const = 0;
  virtual int GroupNameId() const = 0;

  // The selected object of the sheet's kind and its parameters.
  IUserObject3DPtr SelectedObject() const;
  IAPIObjectPtr SelectedParams() const;
};

class GrooveLibsProperties : public CornerOperationLibProperties {
public:
  using CornerOperationLibProperties::CornerOperationLibProperties;

protected:
  int RowAt(int index, const IAPIObjectPtr& params) const override;
  const Row* FindRow(int id) const override;
  zkapi::PropertyValue Value(int id, const IAPIObjectPtr& params) const override;
  bool Apply(int id, const zkapi::PropertyValue& value, const IAPIObjectPtr& params) const override;
  std::unique_ptr<CornerOperationEditor> MakeEditor(const std::shared_ptr<ShapeMng>& mng) const override;
  const wchar_t* Kind() const override;
  int GroupNameId() const override;
};

class ChamferLibsProperties : public CornerOperationLibProperties {
public:
  using CornerOperationLibProperties::CornerOperationLibProperties;

protected:
  int RowAt(int index, const IAPIObjectPtr& params) const override;
  const Row* FindRow(int id) const override;
  bool Editable(int id, const IAPIObjectPtr& params) const override;
  zkapi::PropertyValue Value(int id, const IAPIObjectPtr& params) const override;
  bool Apply(int id, const zkapi::PropertyValue& value, const IAPIObjectPtr& params) const override;
  std::unique_ptr<CornerOperationEditor> MakeEditor(const std::shared_ptr<ShapeMng>& mng) const override;
  const wchar_t* Kind() const override;
  int GroupNameId() const override;
};

class RoundingLibProperties : public CornerOperationLibProperties {
public:
  using CornerOperationLibProperties::CornerOperationLibProperties;

protected:
  int RowAt(int index, const IAPIObjectPtr& params) const override;
  const Row* FindRow(int id) const override;
  zkapi::PropertyValue Value(int id, const IAPIObjectPtr& params) const override;
  bool Apply(int id, const zkapi::PropertyValue& value, const IAPIObjectPtr& params) const override;
  std::unique_ptr<CornerOperationEditor> MakeEditor(const std::shared_ptr<ShapeMng>& mng) const override;
  const wchar_t* Kind() const override;
  int GroupNameId() const override;
};
