#pragma once
// Parts of a parameter view that every kind with a sheet or profile section
// shares (profiles, plates, surface plates, belts): the catalogue ("Tarsa"),
// "Quorrel" and user sections over their packed parameters, the
// specification settings, and the base of a view over a record, each kept in
// the object's parameter record under the same keys for every kind.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "MetalStructRecord.h"
#include "mardune/MetalStructParam.h"
#include "mardune/RecordView.h"
#include "mardune/SectionCatalogue.h"
#include "mardune/UserSection.h"

namespace mardune {

using namespace msrecord;

// The packed parameters of one section source, kept under its own key.
class PackedView : public zkapi::RefCounted {
public:
  PackedView(IUserParametersPtr record, const wchar_t* key) : m_record(std::move(record)), m_key(key) {}

protected:
  std::vector<std::uint8_t> Packed() const { return msrecord::GetBytes(*m_record, m_key); }
  void SetPacked(const std::vector<std::uint8_t>& packed) { m_record->SetParam(m_key, packed); }
  SectionRecord Section() const { return UnpackSection(Packed()).value_or(SectionRecord()); }

private:
  IUserParametersPtr m_record;
  const wchar_t* m_key;
};

class TarsaView : public IShapeTarsaParam, public PackedView {
public:
  explicit TarsaView(IUserParametersPtr record) : PackedView(std::move(record), msrecord::kTarsa) {}
  std::wstring GetApiTypeName() const override { return L"ShapeTarsaParam"; }
  std::wstring GetDesignation() const override {
    const SectionRecord section = Section();
    return section.designation.empty() ? std::wstring() : section.DesignationText();
  }
  std::wstring GetMaterial() const override { return Section().material.grade; }
  std::wstring GetLocation() const override { return Section().standard.location; }
  std::wstring GetSectionType() const override { return Section().standard.code; }
  std::wstring GetTypeCode() const override { return Section().standard.code; }
  double GetDensity() const override { return Section().DensityGcm3(); }
  MapSizes GetSizes() const override { return Section().Sizes(); }
  std::map<std::wstring, double> GetVariables() const override { return Section().Variables(); }
  std::wstring GetSortament() const override { return Section().standard.sortament; }
  std::wstring GetStandardName() const override { return Section().standard.title; }
  std::vector<std::uint8_t> GetPackedParams() const override { return Packed(); }
  void SetPackedParams(const std::vector<std::uint8_t>& packed) override { SetPacked(packed); }
};

// The Quorrel source names a section by the product, its own typesize and
// the standard's document ("Уголок 50x5 ГОСТ 8509-93"); without a product
// the name is empty and the standard's Quorrel title and the typesize make
// the material name.
class QuorrelView : public IShapeQuorrelParam, public PackedView {
public:
  explicit QuorrelView(IUserParametersPtr record) : PackedView(std::move(record), msrecord::kQuorrel) {}
  std::wstring GetApiTypeName() const override { return L"ShapeQuorrelParam"; }
  std::wstring GetSortamentName() const override {
    const SectionRecord section = Section();
    if (section.standard.product.empty() || section.quorrel.empty())
      return {};
    return section.standard.product + L" " + section.quorrel + L" " + section.standard.document;
  }
  std::wstring GetStandardName() const override { return Section().standard.quorrelTitle; }
  std::wstring GetTyposize() const override { return Section().quorrel; }
  double GetDensity() const override { return Section().DensityGcm3(); }
  std::vector<std::uint8_t> GetPackedParams() const override { return Packed(); }
  void SetPackedParams(const std::vector<std::uint8_t>& packed) override { SetPacked(packed); }
};

class UserView : public IUserSectionParam, public PackedView {
public:
  explicit UserView(IUserParametersPtr record) : PackedView(std::move(record), kUser) {}
  std::wstring GetApiTypeName() const override { return L"UserSectionParam"; }
  std::wstring GetName() const override { return User().name; }
  std::wstring GetMaterial() const override { return User().material; }
  std::wstring GetLocation() const override { return User().location; }
  double GetDensity() const override { return User().density; }
  std::vector<std::uint8_t> GetPackedParams() const override { return Packed(); }
  void SetPackedParams(const std::vector<std::uint8_t>& packed) override { SetPacked(packed); }

private:
  UserSection User() const {
    UserSection none;
    none.density = 0.0;
    return UnpackUserSection(Packed()).value_or(none);
  }
};

// The specification settings of an object, kept in its record under the
// "spc." keys. Unsigned numbers go into the record's 32-bit integers bit for
// bit.
class SpcRecordView : public ISpcSynchronizeParam {
public:
  explicit SpcRecordView(IUserParametersPtr record) : m_spcRecord(std::move(record)) {}

  SpcSyncParamStruct GetSpcParams() const override;
  void SetLengthAdd(bool add) override { m_spcRecord->SetParam(L"spc.lengthAdd", add); }
  void SetThickAdd(bool add) override { m_spcRecord->SetParam(L"spc.thickAdd", add); }
  void SetThicknessLengthUnit(std::int32_t unit) override { m_spcRecord->SetParam(L"spc.thicknessLengthUnit", unit); }
  void SetMassAdd(bool add) override { m_spcRecord->SetParam(L"spc.massAdd", add); }
  void SetMassUnit(std::int32_t unit) override { m_spcRecord->SetParam(L"spc.massUnit", unit); }
  void SetSquareUnit(std::int32_t unit) override { m_spcRecord->SetParam(L"spc.squareUnit", unit); }
  void SetAddNameUnit(bool add) override { m_spcRecord->SetParam(L"spc.addNameUnit", add); }
  void SetValueType(std::uint32_t type) override { SetUnsigned(L"spc.valueType", type); }
  void SetSectionNum(std::uint32_t section) override { SetUnsigned(L"spc.sectionNum", section); }
  void SetSectionName(const std::wstring& name) override { m_spcRecord->SetParam(L"spc.sectionName", name); }
  void SetRounding(std::uint32_t rounding) override { SetUnsigned(L"spc.rounding", rounding); }
  void SetRoundingMass(std::uint32_t rounding) override { SetUnsigned(L"spc.roundingMass", rounding); }

private:
  void SetUnsigned(const wchar_t* key, std::uint32_t value) {
    m_spcRecord->SetParam(key, static_cast<std::int32_t>(value));
  }
  std::uint32_t Unsigned(const wchar_t* key, std::uint32_t fallback) const {
    return static_cast<std::uint32_t>(msrecord::GetInt(*m_spcRecord, key, static_cast<std::int32_t>(fallback)));
  }

  IUserParametersPtr m_spcRecord;
};

// What an imported object keeps of its import, in its record under the same
// keys for every kind: the record text, the imported contours and the
// descriptor of the imported section.
class ImportRecordParamView : public IImportAssortmentParam {
public:
  explicit ImportRecordParamView(IUserParametersPtr record) : m_importRecord(std::move(record)) {}

  std::wstring GetImportRecord() const override { return GetText(*m_importRecord, kImportRecord); }
  void SetImportRecord(const std::wstring& text) override { m_importRecord->SetParam(kImportRecord, text); }
  MbContourPtrList GetImportContours() const override { return ImportContours(*m_importRecord); }
  std::wstring GetImportDescription() const override { return GetText(*m_importRecord, kImportDesc); }
  void SetImportSection(const MbContourPtrList& contours, const std::wstring& description) override {
    SetImportSectionOf(*m_importRecord, contours, description);
  }
  std::wstring GetImportDesignation() const override { return GetText(*m_importRecord, kImportDesignation); }
  void SetImportDesignation(const std::wstring& designation) override {
    m_importRecord->SetParam(kImportDesignation, designation);
  }

private:
  IUserParametersPtr m_importRecord;
};

// The base of an object's parameter view: the record itself (the view
// answers the record's interface by passing every call on), the object's
// name and material (IShapeObjectParam but for what each kind decides: its
// validity and what it takes from another object) and its specification
// settings.
class RecordParamView : public IShapeObjectParam,
                        public SpcRecordView,
                        public RecordView,
                        public zkapi::RefCounted {
public:
  explicit RecordParamView(IUserParametersPtr record) : SpcRecordView(record), RecordView(std::move(record)) {}
  const IUserParametersPtr& Record() const { return m_record; }

  // ---- IShapeObjectParam
  std::wstring GetDisplayName() const override { return msrecord::GetText(*m_record, msrecord::kDisplayName); }
  void SetDisplayName(const std::wstring& name) override { m_record->SetParam(msrecord::kDisplayName, name); }
  bool GetUseMaterial() const override { return msrecord::GetBool(*m_record, msrecord::kUseMaterial, true); }
  void SetUseMaterial(bool use) override { m_record->SetParam(msrecord::kUseMaterial, use); }
  std::wstring GetMaterialName() const override { return msrecord::GetText(*m_record, msrecord::kMaterialName); }
  void SetMaterialName(const std::wstring& name) override { m_record->SetParam(msrecord::kMaterialName, name); }
  void SetImportMaterial(const std::wstring& name) override { m_record->SetParam(msrecord::kImportMaterial, name); }

  // The section source.
  AssortmentType GetSource() const {
    return static_cast<AssortmentType>(msrecord::GetInt(*m_record, msrecord::kAssortType, at_Unknown));
  }
  void SetSource(AssortmentType type) { m_record->SetParam(msrecord::kAssortType, std::int32_t(type)); }

protected:
  // A number the record keeps only when it is finite; a stored reference
  // (none for an empty one, which removes the key).
  void SetFinite(const wchar_t* key, double value) { msrecord::SetFinite(*m_record, key, value); }
  zkapi::ObjectRef FirstRef(const wchar_t* key) const { return msrecord::FirstRef(*m_record, key); }
  void SetRef(const wchar_t* key, const zkapi::ObjectRef& ref) { msrecord::SetRef(*m_record, key, ref); }
};

}  // namespace mardune
