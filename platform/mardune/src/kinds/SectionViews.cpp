// The specification settings of an object's record.
#include "SectionViews.h"

namespace mardune {

using namespace msrecord;

// Each field is passed as its own fallback, so a setting the record lacks keeps the struct's
// initial value. The keys must match those the setters write.
SpcSyncParamStruct SpcRecordView::GetSpcParams() const {
  const IUserParameters& record = *m_spcRecord;
  SpcSyncParamStruct spc;
  spc.m_lengthAdd = GetBool(record, L"spc.lengthAdd", spc.m_lengthAdd);
  spc.m_thickAdd = GetBool(record, L"spc.thickAdd", spc.m_thickAdd);
  spc.m_thicknessLengthUnit = GetInt(record, L"spc.thicknessLengthUnit", spc.m_thicknessLengthUnit);
  spc.m_massAdd = GetBool(record, L"spc.massAdd", spc.m_massAdd);
  spc.m_massUnit = GetInt(record, L"spc.massUnit", spc.m_massUnit);
  spc.m_squareUnit = GetInt(record, L"spc.squareUnit", spc.m_squareUnit);
  spc.m_addNameUnit = GetBool(record, L"spc.addNameUnit", spc.m_addNameUnit);
  // Unsigned reverses the setter's cast: 4294967295 is stored as -1 and reads back as 4294967295.
  spc.m_valueType = Unsigned(L"spc.valueType", spc.m_valueType);
  spc.m_sectionNum = Unsigned(L"spc.sectionNum", spc.m_sectionNum);
  // No fallback is passed here, so the struct's initial name is always overwritten.
  spc.m_sectionName = GetText(record, L"spc.sectionName");
  spc.m_rounding = Unsigned(L"spc.rounding", spc.m_rounding);
  spc.m_roundingMass = Unsigned(L"spc.roundingMass", spc.m_roundingMass);
  return spc;
}

namespace {
// Reference counting is added here, not in SpcRecordView, because RecordParamView also derives
// from that base and brings its own RefCounted.
class SpcSettingsView final : public SpcRecordView, public zkapi::RefCounted {
public:
  using SpcRecordView::SpcRecordView;
  std::wstring GetApiTypeName() const override { return L"ISpcSynchronizeParam"; }
};
}  // namespace

// A null record gives a null pointer, since the view dereferences its record unchecked.
zkapi::SmartPtr<ISpcSynchronizeParam> SpcSettingsOfRecord(const IUserParametersPtr& record) {
  return record ? zkapi::SmartPtr<ISpcSynchronizeParam>(zkapi::MakeObject<SpcSettingsView>(record))
                : zkapi::SmartPtr<ISpcSynchronizeParam>();
}

}  // namespace mardune
