#pragma once
// The base of a parameter view of an operation kind: the view is the record
// as well (IUserParameters forwards to it), so that an editor's working copy
// and the builder reach the same values.
#include <optional>
#include <string>
#include <vector>

#include "MetalStructRecord.h"
#include "mardune/MetalStructParam.h"
#include "zkapi/zkapi.h"
// after zkapi.h, which includes it once the host API is whole
#include "zkapi/model.h"

namespace mardune {

class RecordView : public virtual zkapi::IUserParameters, public zkapi::RefCounted {
public:
  explicit RecordView(IUserParametersPtr record) : m_record(std::move(record)) {}

  std::wstring GetGUID() const override { return m_record->GetGUID(); }
  int GetTypeNumber() const override { return m_record->GetTypeNumber(); }
  void SetTypeNumber(int typeNumber) override { m_record->SetTypeNumber(typeNumber); }
  void SetParam(const std::wstring& key, const zkapi::ParamValue& value) override { m_record->SetParam(key, value); }
  std::optional<zkapi::ParamValue> GetParam(const std::wstring& key) const override { return m_record->GetParam(key); }
  bool RemoveParam(const std::wstring& key) override { return m_record->RemoveParam(key); }
  std::vector<std::wstring> GetParamKeys() const override { return m_record->GetParamKeys(); }

protected:
  IUserParametersPtr m_record;
};

// The specification settings of an object kept in its record under the
// keys "spc.NAME".
class SpcRecordParam : public virtual ISpcSynchronizeParam {
public:
  virtual IUserParameters& SpcRecord() const = 0;

  SpcSyncParamStruct GetSpcParams() const override {
    using namespace msrecord;
    const IUserParameters& record = SpcRecord();
    SpcSyncParamStruct spc;
    spc.m_lengthAdd = GetBool(record, L"spc.lengthAdd", spc.m_lengthAdd);
    spc.m_thickAdd = GetBool(record, L"spc.thickAdd", spc.m_thickAdd);
    spc.m_thicknessLengthUnit = GetInt(record, L"spc.thicknessLengthUnit", spc.m_thicknessLengthUnit);
    spc.m_massAdd = GetBool(record, L"spc.massAdd", spc.m_massAdd);
    spc.m_massUnit = GetInt(record, L"spc.massUnit", spc.m_massUnit);
    spc.m_squareUnit = GetInt(record, L"spc.squareUnit", spc.m_squareUnit);
    spc.m_addNameUnit = GetBool(record, L"spc.addNameUnit", spc.m_addNameUnit);
    spc.m_valueType = Unsigned(L"spc.valueType", spc.m_valueType);
    spc.m_sectionNum = Unsigned(L"spc.sectionNum", spc.m_sectionNum);
    spc.m_sectionName = GetText(record, L"spc.sectionName");
    spc.m_rounding = Unsigned(L"spc.rounding", spc.m_rounding);
    spc.m_roundingMass = Unsigned(L"spc.roundingMass", spc.m_roundingMass);
    return spc;
  }
  void SetLengthAdd(bool add) override { SpcRecord().SetParam(L"spc.lengthAdd", add); }
  void SetThickAdd(bool add) override { SpcRecord().SetParam(L"spc.thickAdd", add); }
  void SetThicknessLengthUnit(std::int32_t unit) override { SpcRecord().SetParam(L"spc.thicknessLengthUnit", unit); }
  void SetMassAdd(bool add) override { SpcRecord().SetParam(L"spc.massAdd", add); }
  void SetMassUnit(std::int32_t unit) override { SpcRecord().SetParam(L"spc.massUnit", unit); }
  void SetSquareUnit(std::int32_t unit) override { SpcRecord().SetParam(L"spc.squareUnit", unit); }
  void SetAddNameUnit(bool add) override { SpcRecord().SetParam(L"spc.addNameUnit", add); }
  void SetValueType(std::uint32_t type) override { SetUnsigned(L"spc.valueType", type); }
  void SetSectionNum(std::uint32_t section) override { SetUnsigned(L"spc.sectionNum", section); }
  void SetSectionName(const std::wstring& name) override { SpcRecord().SetParam(L"spc.sectionName", name); }
  void SetRounding(std::uint32_t rounding) override { SetUnsigned(L"spc.rounding", rounding); }
  void SetRoundingMass(std::uint32_t rounding) override { SetUnsigned(L"spc.roundingMass", rounding); }

private:
  void SetUnsigned(const wchar_t* key, std::uint32_t value) {
    SpcRecord().SetParam(key, static_cast<std::int32_t>(value));
  }
  std::uint32_t Unsigned(const wchar_t* key, std::uint32_t fallback) const {
    return static_cast<std::uint32_t>(msrecord::GetInt(SpcRecord(), key, static_cast<std::int32_t>(fallback)));
  }
};

}  // namespace mardune
