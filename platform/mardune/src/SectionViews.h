/*
 * Answers questions about a shape's section and specification settings straight from its parameter
 * record. The three section views differ in the key they hand to their common base, which fetches
 * the packed bytes and unpacks them anew for each answer. Nothing unpacked is kept, so a change
 * written to the record through one view shows in the next answer of another view over the same
 * record. The specification view works on single keys instead of a pack. A view needs an existing
 * record, as it goes to it without a test.
 */
#pragma once
// Views over a parameter record shared by the parameter objects of the
// framework's shape kinds (profiles, plates): the packed parameters of one
// section source, and the specification settings.
#include <cstdint>
#include <string>
#include <vector>

#include "MetalStructRecord.h"
#include "mardune/MetalStructParam.h"
#include "mardune/SectionCatalogue.h"
#include "mardune/UserSection.h"

namespace mardune {

using namespace msrecord;

// The packed parameters of one section source, kept under its own key.
class PackedView : public zkapi::RefCounted {
public:
  // Only the pointer to the key is kept, not its text, so the key must outlive the view. A string
  // literal or a constant does; the c_str() of a temporary string would not.
  PackedView(IUserParametersPtr record, const wchar_t* key) : m_record(std::move(record)), m_key(key) {}

protected:
  // The bytes as the record holds them, not yet unpacked. GetPackedParams of the views hands out
  // the same bytes, so a pack can be carried from one record to another without being interpreted.
  std::vector<std::uint8_t> Packed() const { return GetBytes(*m_record, m_key); }
  // Replaces the whole pack under the key. The bytes are not unpacked here, so a pack that cannot
  // be read shows only later, when Section() falls back to its default.
  void SetPacked(const std::vector<std::uint8_t>& packed) { m_record->SetParam(m_key, packed); }
  // When the bytes do not unpack, a default SectionRecord stands in, so the getters of the derived
  // views answer from its defaults instead of having to test for a missing section. Each call
  // unpacks again; a method that needs several fields should take the section once into a local.
  SectionRecord Section() const { return UnpackSection(Packed()).value_or(SectionRecord()); }

private:
  IUserParametersPtr m_record;
  const wchar_t* m_key;
};

// Shows the section kept under kTarsa. Apart from the designation, the getters pass on one field
// or one computed value of the unpacked section.
class TarsaView : public IShapeTarsaParam, public PackedView {
public:
  explicit TarsaView(IUserParametersPtr record) : PackedView(std::move(record), kTarsa) {}
  std::wstring GetApiTypeName() const override { return L"ShapeTarsaParam"; }
  std::wstring GetDesignation() const override {
    const SectionRecord section = Section();
    // Tested first, so that a section without a designation gives an empty text and
    // DesignationText() is not asked to compose one from nothing.
    return section.designation.empty() ? std::wstring() : section.DesignationText();
  }
  std::wstring GetMaterial() const override { return Section().material.grade; }
  std::wstring GetLocation() const override { return Section().standard.location; }
  std::wstring GetSectionType() const override { return Section().standard.code; }
  // The same standard code as GetSectionType(); the two answers must stay equal if one of them is
  // changed.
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
  explicit QuorrelView(IUserParametersPtr record) : PackedView(std::move(record), kQuorrel) {}
  std::wstring GetApiTypeName() const override { return L"ShapeQuorrelParam"; }
  std::wstring GetSortamentName() const override {
    const SectionRecord section = Section();
    // Both the product and the typesize are needed. With the product "Уголок" but no typesize the
    // answer is empty, so no half-made name comes out.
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

// Shows the section a user defined, kept under kUser. Its bytes have a format of their own, so it
// goes through User() and not through the Section() of the base.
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
    // Set to zero explicitly, so that a record without a readable user section reports a density
    // of 0 and not the one a new UserSection starts with.
    none.density = 0.0;
    return UnpackUserSection(Packed()).value_or(none);
  }
};

// The specification settings of a shape, kept under "spc." keys of its
// record.
class SpcRecordView : public ISpcSynchronizeParam {
public:
  explicit SpcRecordView(IUserParametersPtr record) : m_spcRecord(std::move(record)) {}

  // ---- ISpcSynchronizeParam
  SpcSyncParamStruct GetSpcParams() const override {
    // A new struct supplies the defaults: each setting passes its own present value as the
    // fallback, so a record that lacks a key keeps the default of that setting. The section name
    // is the exception, as it is read without a fallback.
    SpcSyncParamStruct spc;
    spc.m_lengthAdd = GetBool(Record(), L"spc.lengthAdd", spc.m_lengthAdd);
    spc.m_thickAdd = GetBool(Record(), L"spc.thickAdd", spc.m_thickAdd);
    spc.m_thicknessLengthUnit = GetInt(Record(), L"spc.thicknessLengthUnit", spc.m_thicknessLengthUnit);
    spc.m_massAdd = GetBool(Record(), L"spc.massAdd", spc.m_massAdd);
    spc.m_massUnit = GetInt(Record(), L"spc.massUnit", spc.m_massUnit);
    spc.m_squareUnit = GetInt(Record(), L"spc.squareUnit", spc.m_squareUnit);
    spc.m_addNameUnit = GetBool(Record(), L"spc.addNameUnit", spc.m_addNameUnit);
    spc.m_valueType = Unsigned(L"spc.valueType", spc.m_valueType);
    spc.m_sectionNum = Unsigned(L"spc.sectionNum", spc.m_sectionNum);
    spc.m_sectionName = GetText(Record(), L"spc.sectionName");
    spc.m_rounding = Unsigned(L"spc.rounding", spc.m_rounding);
    spc.m_roundingMass = Unsigned(L"spc.roundingMass", spc.m_roundingMass);
    return spc;
  }
  // Each setter writes its one key at once and leaves the others alone. The key must be spelled as
  // in GetSpcParams(), or the written value would not be found again.
  void SetLengthAdd(bool add) override { Record().SetParam(L"spc.lengthAdd", add); }
  void SetThickAdd(bool add) override { Record().SetParam(L"spc.thickAdd", add); }
  void SetThicknessLengthUnit(std::int32_t unit) override { Record().SetParam(L"spc.thicknessLengthUnit", unit); }
  void SetMassAdd(bool add) override { Record().SetParam(L"spc.massAdd", add); }
  void SetMassUnit(std::int32_t unit) override { Record().SetParam(L"spc.massUnit", unit); }
  void SetSquareUnit(std::int32_t unit) override { Record().SetParam(L"spc.squareUnit", unit); }
  void SetAddNameUnit(bool add) override { Record().SetParam(L"spc.addNameUnit", add); }
  void SetValueType(std::uint32_t type) override { SetUnsigned(L"spc.valueType", type); }
  void SetSectionNum(std::uint32_t section) override { SetUnsigned(L"spc.sectionNum", section); }
  void SetSectionName(const std::wstring& name) override { Record().SetParam(L"spc.sectionName", name); }
  void SetRounding(std::uint32_t rounding) override { SetUnsigned(L"spc.rounding", rounding); }
  void SetRoundingMass(std::uint32_t rounding) override { SetUnsigned(L"spc.roundingMass", rounding); }

private:
  // Gives a changeable record even from a const view: the constness covers the pointer, not the
  // record behind it. The getters and the setters can therefore share it.
  IUserParameters& Record() const { return *m_spcRecord; }
  // Unsigned numbers go into the record's 32-bit integers bit for bit.
  void SetUnsigned(const wchar_t* key, std::uint32_t value) {
    // For example 4294967295 is stored as -1, and Unsigned() turns it back into 4294967295.
    Record().SetParam(key, static_cast<std::int32_t>(value));
  }
  std::uint32_t Unsigned(const wchar_t* key, std::uint32_t fallback) const {
    // The fallback takes the same way through the signed type as a stored value, so a default
    // above 2147483647 also comes back unchanged.
    return static_cast<std::uint32_t>(GetInt(Record(), key, static_cast<std::int32_t>(fallback)));
  }

  IUserParametersPtr m_spcRecord;
};

}  // namespace mardune
