#include "standard_solutions/StandartSolutionParamTable.h"

#include <cmath>
#include <optional>
#include <sstream>
#include <type_traits>

#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "enforcing_plates/EnforcePlateEditor.h"
#include "gemkern/ModelExtent.h"
#include "holes_fastenings/FasteningElementEditor.h"
#include "holes_fastenings/HoleGroupEditor.h"
#include "holes_fastenings/HoleGroupGeometry.h"
#include "mardune/ObjectProperties.h"
#include "plates/PlateStructEditor.h"
#include "profiles/MetalStructEditor.h"

using ZelkorAppl::StorageValue;

namespace {

// ---- values of a set: what was filled, as the editors take it

// A number of any numeric alternative; none for the empty value, a text (a
// key never filled) or a vector.
template <class T>
std::optional<T> Number(const StorageValue& value) {
  return ZelkorAppl::StoredNumber<T>(value);
}

std::optional<std::vector<std::uint8_t>> Bytes(const StorageValue& value) {
  if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value))
    return *bytes;
  return std::nullopt;
}

// Calls the setter with the key's value when the key was filled.
template <class T, class Setter>
void ApplyNumber(const BaseTableObjParam& set, std::uint32_t key, Setter&& setter) {
  if (auto v = Number<T>(set.GetParam(key)))
    setter(*v);
}
template <class Setter>
void ApplyBytes(const BaseTableObjParam& set, std::uint32_t key, Setter&& setter) {
  if (auto v = Bytes(set.GetParam(key)))
    setter(*v);
}

// The range a field of an object takes: from lowest (or above it) up to
// highest.
struct FieldRange {
  std::uint32_t key;
  const wchar_t* name;
  double lowest = -Math::modelExtent;
  bool aboveLowest = false;
  double highest = Math::modelExtent;
};

// The first filled key whose value lies outside its field's range, named
// with the value; empty when there is none.
std::wstring RangeRefusal(const BaseTableObjParam& set, std::initializer_list<FieldRange> fields) {
  for (const FieldRange& field : fields) {
    const auto v = Number<double>(set.GetParam(field.key));
    if (!v) continue;
    const bool low = field.aboveLowest ? *v > field.lowest : *v >= field.lowest;
    if (std::isfinite(*v) && low && *v <= field.highest) continue;
    std::wostringstream text;
    text << field.name << L" " << *v << L" is not " << (field.aboveLowest ? L"above " : L"from ") << field.lowest
         << L" up to " << field.highest;
    return text.str();
  }
  return {};
}

constexpr double kSize = 0.0;  // sizes lie above it

// The editor of a kind over the object; none when it does not take the object.
template <class Editor>
std::shared_ptr<Editor> EditorOf(const ShapeMngPtr& mng, const IModelObjectPtr& object) {
  if (!mng || !object)
    return nullptr;
  auto editor = std::make_shared<Editor>(mng, true);
  editor->AddObject(object);
  if (editor->GetObjectsCount() == 0)
    return nullptr;
  return editor;
}

// Whether a record of the editor differs from the one its object holds (or
// the object is not built in the model): a set whose values the object has
// already leaves it, and what is built on it, as it is.
bool ChangesRecords(const ShapeEditor& editor) {
  for (const UserObjectParam& object : editor.GetWorkObjects()) {
    const IUserObject3DPtr user(object.m_object);
    const IFeaturePtr feature(object.m_object);
    if (!user || !user->IsInModel() || !feature || !feature->IsValid())
      return true;
    const IUserParametersPtr edited = GetParameterRecord(object.m_params);
    const IUserParametersPtr kept = GetParameterRecord(user->GetParameterObject());
    if (!edited || !kept || edited->GetTypeNumber() != kept->GetTypeNumber() ||
        zkapi::ValuesOf(*edited) != zkapi::ValuesOf(*kept))
      return true;
  }
  return false;
}

// Builds the object with the values written; why it could not be (its
// build's errors), empty when it was or nothing changed.
template <class Editor>
std::wstring Rebuild(Editor& editor) {
  std::wstring failure;
  if (ChangesRecords(editor) && !editor.CreateObject())
    for (const std::wstring& error : editor.GetBuildErrors()) failure += (failure.empty() ? L"" : L"; ") + error;
  editor.StopEditing();
  return failure;
}

template <class Derived>
class TableParam : public BaseTableObjParam {
public:
  using BaseTableObjParam::BaseTableObjParam;
  BaseTableObjParamPtr CreateCopy() const override { return std::make_shared<Derived>(static_cast<const Derived&>(*this)); }

protected:
  // Stores a value read from an object (only into a key the set holds).
  void Store(std::uint32_t key, const StorageValue& value) { SetParam(key, value); }
};

class PlateTableParam : public TableParam<PlateTableParam> {
public:
  PlateTableParam() : TableParam(7) {}
  ParamTableObjectType GetType() const override { return ptot_plate; }
  std::wstring Refusal() const override {
    return RangeRefusal(*this, {{ppt_thick, L"the plate's thickness", kSize, true},
                                {ppt_len, L"the plate's length", kSize, true},
                                {ppt_width, L"the plate's width", kSize, true}});
  }

  void FillParamByObject(const ShapeMngPtr& mng, const IModelObjectPtr& object) override {
    auto e = EditorOf<PlateStructEditor>(mng, object);
    if (!e) return;
    Store(ppt_thick, e->GetThickness());
    Store(ppt_symm, static_cast<std::uint32_t>(e->GetThickDir()));
    Store(ppt_len, e->GetLength());
    Store(ppt_width, e->GetWidth());
    Store(ppt_quorrel, e->GetPackedQuorrelParams());
    Store(ppt_Tarsa, e->GetPackedTarsaParams());
    Store(ppt_assortType, static_cast<std::uint32_t>(e->GetAssortmentType()));
  }

  std::wstring ApplyParamToObject(const ShapeMngPtr& mng, const IModelObjectPtr& object) const override {
    auto e = EditorOf<PlateStructEditor>(mng, object);
    if (!e) return {};
    ApplyNumber<double>(*this, ppt_thick, [&](double v) { e->SetThickness(v); });
    ApplyNumber<int>(*this, ppt_symm, [&](int v) { e->SetThickDir(static_cast<PlateThickDirection>(v)); });
    ApplyNumber<double>(*this, ppt_len, [&](double v) { e->SetLength(v); });
    ApplyNumber<double>(*this, ppt_width, [&](double v) { e->SetWidth(v); });
    ApplyNumber<int>(*this, ppt_assortType, [&](int v) { e->SetAssortmentType(static_cast<AssortmentType>(v)); });
    const AssortmentType source = e->GetAssortmentType();
    if (source == at_Quorrel)
      ApplyBytes(*this, ppt_quorrel, [&](const auto& v) { e->SetPackedQuorrelParams(v); });
    else if (source == at_Tarsa)
      ApplyBytes(*this, ppt_Tarsa, [&](const auto& v) { e->SetPackedTarsaParams(v); });
    return Rebuild(*e);
  }
};

class StPlateTableParam : public TableParam<StPlateTableParam> {
public:
  StPlateTableParam() : TableParam(11) {}
  ParamTableObjectType GetType() const override { return ptot_splate; }
  std::wstring Refusal() const override {
    return RangeRefusal(*this, {{sppt_thick, L"the stiffening plate's thickness", kSize, true},
                                {sppt_offset, L"the stiffening plate's offset"},
                                {sppt_angle, L"the stiffening plate's angle"}});
  }

  void FillParamByObject(const ShapeMngPtr& mng, const IModelObjectPtr& object) override {
    auto e = EditorOf<StiffeningPlateEditor>(mng, object);
    const auto plate = e ? e->GetWorkObjectParam() : std::nullopt;
    if (!plate) return;
    Store(sppt_thick, plate->GetThickness());
    Store(sppt_symm, static_cast<std::uint32_t>(plate->GetThickDir()));
    Store(sppt_form, static_cast<std::uint32_t>(plate->GetForm()));
    Store(sppt_quorrel, plate->GetPackedParams(at_Quorrel));
    Store(sppt_Tarsa, plate->GetPackedParams(at_Tarsa));
    Store(sppt_assortType, static_cast<std::uint32_t>(plate->GetAssortmentType()));
    Store(sppt_typosizes, e->GetPackedCurrentTyposizeParams());
    Store(sppt_location, static_cast<std::uint32_t>(plate->GetLocation()));
    Store(sppt_cylCylPos, static_cast<std::uint32_t>(plate->GetCylinderCylinderPosition()));
    Store(sppt_offset, plate->GetOffset());
    Store(sppt_angle, plate->GetAngle());
  }

  std::wstring ApplyParamToObject(const ShapeMngPtr& mng, const IModelObjectPtr& object) const override {
    auto e = EditorOf<StiffeningPlateEditor>(mng, object);
    auto plate = e ? e->GetWorkObjectParam() : std::nullopt;
    if (!plate) return {};
    ApplyNumber<double>(*this, sppt_thick, [&](double v) { e->SetThickness(v); });
    ApplyNumber<int>(*this, sppt_symm, [&](int v) { e->SetThickDir(static_cast<PlateThickDirection>(v)); });
    ApplyNumber<std::int32_t>(*this, sppt_form, [&](std::int32_t v) { e->SetForm(v); });
    ApplyNumber<int>(*this, sppt_assortType, [&](int v) { plate->SetAssortmentType(static_cast<AssortmentType>(v)); });
    const AssortmentType source = plate->GetAssortmentType();
    if (source == at_Quorrel || source == at_Tarsa) {
      ApplyBytes(*this, source == at_Quorrel ? sppt_quorrel : sppt_Tarsa,
                 [&](const auto& v) { plate->SetPackedParams(source, v); });
      // The row's thickness left the section; the row's section is the rib's.
      e->SetMaterialName(BaseEnforcePlateEditor::SectionMaterialText(*plate));
    }
    ApplyBytes(*this, sppt_typosizes, [&](const auto& v) { e->SetPackedCurrentTyposizeParams(v); });
    ApplyNumber<std::int32_t>(*this, sppt_location, [&](std::int32_t v) { e->SetLocation(v); });
    ApplyNumber<std::int32_t>(*this, sppt_cylCylPos, [&](std::int32_t v) {
      e->SetCylinderCylinderPosition(static_cast<SPlateCylinderCylinderPosition>(v));
    });
    ApplyNumber<double>(*this, sppt_offset, [&](double v) { e->SetOffset(v); });
    ApplyNumber<double>(*this, sppt_angle, [&](double v) { e->SetAngle(v); });
    return Rebuild(*e);
  }
};

class HoleTableParam : public TableParam<HoleTableParam> {
public:
  HoleTableParam() : TableParam(13) {}
  ParamTableObjectType GetType() const override { return ptot_hole; }
  std::wstring Refusal() const override {
    constexpr double kCounts = kMaxGridCount;
    return RangeRefusal(*this, {{ht_diameter, L"the hole diameter", kMinHoleDiameter, false, Math::modelExtent},
                                {ht_gridN1, L"the count of holes along the first direction", 1, false, kCounts},
                                {ht_gridN2, L"the count of holes along the second direction", 1, false, kCounts},
                                {ht_gridStep1, L"the first step", kSize, true},
                                {ht_gridStep2, L"the second step", kSize, true},
                                {ht_gridIncline, L"the grid's incline"},
                                {ht_gridOpenAngle, L"the grid's opening angle"},
                                {ht_angle, L"the rotation angle"},
                                {ht_distance1, L"the first distance"},
                                {ht_distance2, L"the second distance"}});
  }

  void FillParamByObject(const ShapeMngPtr& mng, const IModelObjectPtr& object) override {
    auto e = EditorOf<HoleGroupEditor>(mng, object);
    if (!e) return;
    const HoleGrid grid = ReadGrid(e->Record());
    Store(ht_diameter, e->GetDiameter());
    Store(ht_angle, e->GetRotationAngle());
    Store(ht_gridIncline, grid.incline);
    Store(ht_gridOpenAngle, grid.openAngle);
    Store(ht_gridN1, grid.n1);
    Store(ht_gridN2, grid.n2);
    Store(ht_gridStep1, grid.step1);
    Store(ht_gridStep2, grid.step2);
    Store(ht_gridMode1, static_cast<std::uint32_t>(grid.mode1));
    Store(ht_gridMode2, static_cast<std::uint32_t>(grid.mode2));
    Store(ht_gridScheme, static_cast<std::uint32_t>(grid.scheme));
    Store(ht_distance1, e->GetOffSet1());
    Store(ht_distance2, e->GetOffSet2());
  }

  std::wstring ApplyParamToObject(const ShapeMngPtr& mng, const IModelObjectPtr& object) const override {
    auto e = EditorOf<HoleGroupEditor>(mng, object);
    if (!e) return {};
    ApplyNumber<double>(*this, ht_diameter, [&](double v) { e->SetDiameter(v); });
    HoleGrid grid = ReadGrid(e->Record());
    ApplyNumber<double>(*this, ht_gridIncline, [&](double v) { grid.incline = v; });
    ApplyNumber<double>(*this, ht_gridOpenAngle, [&](double v) { grid.openAngle = v; });
    WriteGrid(e->Record(), grid);
    ApplyNumber<long long>(*this, ht_gridN1, [&](long long v) { e->SetN1(v); });
    ApplyNumber<long long>(*this, ht_gridN2, [&](long long v) { e->SetN2(v); });
    ApplyNumber<double>(*this, ht_gridStep1, [&](double v) { e->SetStepVal1(v); });
    ApplyNumber<double>(*this, ht_gridStep2, [&](double v) { e->SetStepVal2(v); });
    ApplyNumber<int>(*this, ht_gridMode1, [&](int v) { e->SetStepMode1(static_cast<GridStepMode>(v)); });
    ApplyNumber<int>(*this, ht_gridMode2, [&](int v) { e->SetStepMode2(static_cast<GridStepMode>(v)); });
    ApplyNumber<int>(*this, ht_gridScheme, [&](int v) { e->SetGridScheme(static_cast<GridScheme>(v)); });
    ApplyNumber<double>(*this, ht_distance1, [&](double v) { e->SetOffSet1(v); });
    ApplyNumber<double>(*this, ht_distance2, [&](double v) { e->SetOffSet2(v); });
    ApplyNumber<double>(*this, ht_angle, [&](double v) { e->SetRotationAngle(v); });
    return Rebuild(*e);
  }
};

class FastTableParam : public TableParam<FastTableParam> {
public:
  FastTableParam() : TableParam(0) {}
  ParamTableObjectType GetType() const override { return ptot_fast; }
  void FillParamByObject(const ShapeMngPtr&, const IModelObjectPtr&) override {}
  std::wstring ApplyParamToObject(const ShapeMngPtr& mng, const IModelObjectPtr& object) const override {
    const auto e = EditorOf<FasteningElementEditor>(mng, object);
    return e ? Rebuild(*e) : std::wstring();
  }
};

class MetalStructTableParam : public TableParam<MetalStructTableParam> {
public:
  MetalStructTableParam() : TableParam(4) {}
  ParamTableObjectType GetType() const override { return ptot_metalStruct; }

  void FillParamByObject(const ShapeMngPtr& mng, const IModelObjectPtr& object) override {
    auto e = EditorOf<MetalStructEditor>(mng, object);
    if (!e) return;
    Store(mst_quorrel, e->GetPackedQuorrelParams());
    Store(mst_Tarsa, e->GetPackedTarsaParams());
    Store(mst_userParam, e->GetPackedUserParams());
    Store(mst_assortType, static_cast<std::uint32_t>(e->GetAssortmentType()));
  }

  std::wstring ApplyParamToObject(const ShapeMngPtr& mng, const IModelObjectPtr& object) const override {
    auto e = EditorOf<MetalStructEditor>(mng, object);
    if (!e) return {};
    ApplyNumber<int>(*this, mst_assortType, [&](int v) { e->SetAssortmentType(static_cast<AssortmentType>(v)); });
    ApplyBytes(*this, mst_quorrel, [&](const auto& v) { e->SetPackedQuorrelParams(v); });
    ApplyBytes(*this, mst_Tarsa, [&](const auto& v) { e->SetPackedTarsaParams(v); });
    ApplyBytes(*this, mst_userParam, [&](const auto& v) { e->SetPackedUserParams(v); });
    return Rebuild(*e);
  }
};

// The two 32-bit fields of the stored form; a 16-bit stream does not carry
// them (it is marked as having left them out and reads them as 'absent').
void WriteWide(writer& out, std::uint32_t value) {
  if (out.IsVersion16bit())
    out.setState(io::outOfVersion);
  else
    out << value;
}
std::uint32_t ReadWide(reader& in, std::uint32_t absent) {
  if (in.IsVersion16bit()) {
    in.setState(io::outOfVersion);
    return absent;
  }
  std::uint32_t value = 0;
  in >> value;
  return value;
}

// One row read to its end; false when the stream broke inside it.
bool ReadRow(reader& in, KnotParamSingleData& row) {
  const std::size_t objects = in.ReadCOUNT();
  for (std::size_t i = 0; i < objects && in.good(); ++i) {
    MbName name;
    in >> name;
    const auto kind = static_cast<ParamTableObjectType>(ReadWide(in, ptot_unknown));
    BaseTableObjParamPtr set = CreateTableObjParamByType(kind);
    const std::size_t keys = in.ReadCOUNT();
    for (std::size_t k = 0; k < keys && in.good(); ++k) {
      const std::uint32_t key = ReadWide(in, 0xFFFFFFFFu);
      StorageValue value;
      if (sa::ReadVariant(in, value) && set)
        set->SetParam(key, value);
    }
    if (set && in.good())
      row.emplace(std::move(name), std::move(set));  // a repeated name keeps its first set
  }
  return in.good();
}

}  // namespace

BaseTableObjParam::BaseTableObjParam(std::uint32_t count) {
  for (std::uint32_t key = 1; key <= count; ++key)
    m_params.emplace(key, std::wstring());
}

bool BaseTableObjParam::SetParam(std::uint32_t key, const StorageValue& value) {
  auto it = m_params.find(key);
  if (it == m_params.end())
    return false;
  it->second = value;
  return true;
}

StorageValue BaseTableObjParam::GetParam(std::uint32_t key) const {
  auto it = m_params.find(key);
  return it == m_params.end() ? StorageValue() : it->second;
}

BaseTableObjParamPtr CreateTableObjParamByType(ParamTableObjectType type) {
  switch (type) {
    case ptot_plate: return std::make_shared<PlateTableParam>();
    case ptot_splate: return std::make_shared<StPlateTableParam>();
    case ptot_hole: return std::make_shared<HoleTableParam>();
    case ptot_fast: return std::make_shared<FastTableParam>();
    case ptot_metalStruct: return std::make_shared<MetalStructTableParam>();
    default: return nullptr;
  }
}

MbName ObjectNameOf(const IModelObjectPtr& object) {
  return object ? MbName(object->GetRef().object) : MbName();
}

void WriteParamTable(writer& out, const KnotParamTable& table) {
  out.WriteCOUNT(table.size());
  for (const auto& [rowName, row] : table) {
    out.WriteTCHAR(rowName, false);
    out.WriteCOUNT(row.size());
    for (const auto& [name, set] : row) {
      out << name;
      WriteWide(out, set ? set->GetType() : ptot_unknown);
      const auto empty = std::map<std::uint32_t, StorageValue>();
      const auto& params = set ? set->GetParams() : empty;
      out.WriteCOUNT(params.size());
      for (const auto& [key, value] : params) {
        WriteWide(out, key);
        sa::WriteVariant(out, value);
      }
    }
  }
}

bool ReadParamTable(reader& in, KnotParamTable& table) {
  KnotParamTable read;
  const std::size_t rows = in.ReadCOUNT();
  for (std::size_t r = 0; r < rows && in.good(); ++r) {
    std::wstring rowName;
    in.ReadTCHAR(rowName);
    KnotParamSingleData row;
    if (ReadRow(in, row))
      read.emplace(std::move(rowName), std::move(row));  // a repeated row name keeps the first
  }
  if (!in.good())
    return false;  // a half-read table adds nothing
  for (auto& [name, row] : read)
    table.emplace(name, std::move(row));  // rows already in the table stay as they are
  return true;
}

std::vector<std::uint8_t> StoredParamTable(const KnotParamTable& table) {
  VersionChangerHelper version(25);
  std::vector<std::uint8_t> bytes;
  ZelkorAppl::WriteData(ZelkorAppl::WriteStreamBlock([&table](writer& out) { WriteParamTable(out, table); }), bytes);
  return bytes;
}

std::vector<std::uint8_t> StoredParamTable(const IZelkorDocument3DPtr& doc) {
  if (!doc)
    return {};
  return ZelkorAppl::GetSafeBufferValueFromStorageValue(
      ZelkorAppl::ReadObjectFromStorage(doc, kStdSolutionStorage, kParamTableItem));
}

void WriteKnotParamsData(const IZelkorDocument3DPtr& doc, const KnotParamTable& table) {
  if (!doc)
    return;
  ZelkorAppl::WriteObjectToStorage(zkapi::StorageValue(StoredParamTable(table)), doc, kStdSolutionStorage,
                                   kParamTableItem);
}

bool ReadKnotParamsData(const IZelkorDocument3DPtr& doc, KnotParamTable& table) {
  if (!doc)
    return true;
  const auto value = ZelkorAppl::ReadObjectFromStorage(doc, kStdSolutionStorage, kParamTableItem);
  if (!value)
    return true;
  ZelkorAppl::SerializeStruct block;
  if (!ZelkorAppl::ReadData(ZelkorAppl::GetSafeBufferValueFromStorageValue(value), block))
    return false;
  bool read = false;
  return ZelkorAppl::ReadStreamBlock(block, [&](reader& in) { read = ReadParamTable(in, table); }) && read;
}
