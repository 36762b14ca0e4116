#include "mardune/SpcWizzard.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <tuple>

#include "gemkern/MbSolid.h"
#include "gemkern/SheetFrame.h"
#include "gemkern/SolidMaker.h"
#include "mardune/Converters.h"
#include "mardune/ObjectProperties.h"
#include "mardune/OutputSheet.h"
#include "mardune/ShapeBodyParam.h"
#include "mardune/ShapeMng.h"
#include "mardune/SpcSyncParamStruct.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplModel.h"
#include "zkapi/builders.h"
#include "zkapi/specification.h"

namespace spc {

namespace {

constexpr int kNoNewObjectText = 31510;
// Column captions of the table and the caption of rows of no known section.
constexpr int kFirstColumnText = 31720;  // 31720 to 31727
constexpr int kOtherSectionText = 31728;
constexpr int kTotalText = 31729;

template <class T>
T ParamOr(const IUserParametersPtr& record, const wchar_t* key, T fallback) {
  if (!record) return fallback;
  const auto value = record->GetParam(key);
  if (!value) return fallback;
  if (const T* typed = std::get_if<T>(&*value)) return *typed;
  return fallback;
}

double VolumeOf(const IBodyPtr& body) {
  const auto solid = zkapi::GetBodySolid(body);
  return solid ? solid->CalculateMassProperties(1.0).volume : 0.0;
}

std::wstring DesignationOf(const IModelObjectPtr& object) {
  if (auto tarsa = mardune::TarsaParamOfRecord(IUserParametersPtr(object))) {
    std::wstring designation = tarsa->GetDesignation();
    if (!designation.empty()) return designation;
  }
  return object ? object->GetName() : std::wstring();
}

std::wstring MaterialOf(const IModelObjectPtr& object) {
  const IUserParametersPtr record(object);
  std::wstring material = ParamOr<std::wstring>(record, ZelkorAppl::kMassMaterialKey, L"");
  if (material.empty())
    if (auto tarsa = mardune::TarsaParamOfRecord(record)) material = tarsa->GetMaterial();
  return material;
}

double LengthOf(const IBodyPtr& body, const IModelObjectPtr& object, const std::wstring& library, std::int64_t id) {
  if (!library.empty() && id > 0) {
    const double user = ZelkorAppl::GetSafeDoubleValueFromPropertyValue(
        ZelkorAppl::GetPropertyValue(body, false, id, library, nullptr, nullptr));
    if (std::isfinite(user) && user > 0.0) return user;
  }
  if (IUserObject3DPtr user{object}) {
    if (IShapeBodyParamPtr shape{user->GetParameterObject()}) {
      const double length = shape->GetLength();
      if (std::isfinite(length) && length > 0.0) return length;
    }
  }
  return 0.0;
}

// The area of a profile's section (mm2); 0 for other objects.
double SectionAreaOf(const IModelObjectPtr& object) {
  const IUserObject3DPtr user(object);
  const IMetalStructObject3DParamPtr profile(user ? user->GetParameterObject() : IAPIObjectPtr());
  if (!profile) return 0.0;
  const MbContourPtrList contours = profile->GetSectionContours();
  double area = 0.0;
  for (std::size_t i = 0; i < contours.size(); ++i)
    if (contours[i]) area += (i == 0 ? 1.0 : -1.0) * std::fabs(contours[i]->GetArea());
  return area;
}

// A body that an operation cut into separate pieces (a bracing cut through
// by a beam) is as many parts: equal pieces make the row's count with the
// length (a profile's: the piece's volume over its section's area) and mass
// of one; unequal pieces stay one row whose length is that of all pieces.
void CountPieces(const IBodyPtr& body, const IModelObjectPtr& object, SpcRow& row) {
  const auto solid = zkapi::GetBodySolid(body);
  const std::vector<SPtr<MbSolid>> pieces = solid ? SolidParts(*solid) : std::vector<SPtr<MbSolid>>();
  const double area = SectionAreaOf(object);
  if (pieces.size() < 2 || !(area > 0.0)) return;
  double total = 0.0, least = HUGE_VAL, most = 0.0;
  for (const SPtr<MbSolid>& piece : pieces) {
    const double volume = piece->CalculateMassProperties(1.0).volume;
    total += volume;
    least = std::min(least, volume);
    most = std::max(most, volume);
  }
  // Equal within a tenth of a millimetre of length.
  if (most - least <= 0.1 * area) {
    row.quantity = static_cast<std::int32_t>(pieces.size());
    row.length = total / area / static_cast<double>(pieces.size());
    row.mass /= static_cast<double>(pieces.size());
  } else {
    row.length = total / area;
  }
}

// The object's name without the index the model gives copies of a name
// ("Plate:2" -> "Plate"), so that equal parts share one position.
std::wstring NameWithoutIndex(const std::wstring& name) {
  const std::size_t colon = name.rfind(L':');
  if (colon == std::wstring::npos || colon == 0 || colon + 1 == name.size()) return name;
  for (std::size_t i = colon + 1; i < name.size(); ++i)
    if (name[i] < L'0' || name[i] > L'9') return name;
  return name.substr(0, colon);
}

}  // namespace

double SheetLength(const IBodyPtr& body) {
  const auto frame = mathFuncs::SheetFrameOfSolid(zkapi::GetBodySolid(body));
  return frame ? frame->length : 0.0;
}

SpcRow RowOfBody(const IBodyPtr& body, const ISpcSynchronizeParamPtr& settings, std::uint32_t defaultSection,
                 const std::wstring& propLibrary, std::int64_t userLengthId) {
  SpcRow row;
  const IModelObjectPtr object = body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr();
  if (!object) return row;
  row.designation = DesignationOf(object);
  row.name = NameWithoutIndex(object->GetName());
  row.material = MaterialOf(object);
  row.length = LengthOf(body, object, propLibrary, userLengthId);
  const double density = ParamOr<double>(IUserParametersPtr(object), ZelkorAppl::kMassDensityKey, 0.0);
  if (std::isfinite(density) && density > 0.0) row.mass = VolumeOf(body) * density * 1e-6;  // mm3, g/cm3 -> kg
  CountPieces(body, object, row);
  row.section = settings ? settings->GetSectionNum() : 0xFFFFFFFFu;
  if (row.section == 0xFFFFFFFFu) row.section = defaultSection;
  row.source = {object->GetRef().object, static_cast<std::int32_t>(body->GetResultNumber())};
  return row;
}

std::vector<SpcRow> ReadRows(const IPartPtr& part) {
  std::vector<SpcRow> rows;
  if (!part) return rows;
  for (const IModelObjectPtr& object : part->GetModelObjects()) {
    const IUserParametersPtr record(object);
    if (!record || !zkapi::IsSpecificationObject(*record)) continue;
    SpcRow row;
    row.designation = ParamOr<std::wstring>(record, kDesignation, L"");
    row.name = ParamOr<std::wstring>(record, kName, L"");
    row.material = ParamOr<std::wstring>(record, kMaterial, L"");
    row.quantity = std::max(1, ParamOr<std::int32_t>(record, kQuantity, 1));
    row.length = ParamOr<double>(record, kLength, 0.0);
    row.mass = ParamOr<double>(record, kMass, 0.0);
    row.section = static_cast<std::uint32_t>(ParamOr<std::int32_t>(record, kSection, -1));
    const auto refs = ParamOr<std::vector<zkapi::ObjectRef>>(record, kSource, {});
    if (!refs.empty()) row.source = refs.front();
    rows.push_back(std::move(row));
  }
  return rows;
}

namespace {

IUserObject3DPtr FindRowObject(const IPartPtr& part, const zkapi::ObjectRef& source) {
  for (const IModelObjectPtr& object : part->GetModelObjects()) {
    const IUserParametersPtr record(object);
    if (!record || !zkapi::IsSpecificationObject(*record)) continue;
    // A row stands for one body of its object; a row that names no body (as
    // rows were once written) is taken over by the first body written.
    const auto refs = ParamOr<std::vector<zkapi::ObjectRef>>(record, kSource, {});
    if (!refs.empty() && refs.front().object == source.object &&
        (refs.front().body == source.body || refs.front().body < 0))
      return IUserObject3DPtr(object);
  }
  return {};
}

}  // namespace

bool WriteRow(const IPartPtr& part, const SpcRow& row) {
  if (!part || row.source.object == 0) return false;
  IUserObject3DPtr object = FindRowObject(part, row.source);
  const bool made = !object;
  if (made) object = part->CreateUserObject(SPCOBJECT_GUID, 0);
  if (!object) {
    ZelkorAppl::Error(ZelkorAppl::LoadMarduneStr(kNoNewObjectText));
    return false;
  }
  const IUserParametersPtr record = object->CloneParameters();
  record->SetParam(kDesignation, row.designation);
  record->SetParam(kName, row.name);
  record->SetParam(kMaterial, row.material);
  record->SetParam(kQuantity, row.quantity);
  record->SetParam(kLength, row.length);
  record->SetParam(kMass, row.mass);
  record->SetParam(kSection, static_cast<std::int32_t>(row.section));
  record->SetParam(kSource, std::vector<zkapi::ObjectRef>{zkapi::ObjectRef{row.source.object, row.source.body}});
  if (!object->SetParameters(record)) return false;
  if (made) {
    object->SetName(row.designation);
    return part->AddObject(object);
  }
  return true;
}

std::vector<TableSection> MakeTable(const std::vector<SpcRow>& rows, const IAPIObjectPtr& part) {
  std::vector<std::pair<std::wstring, std::uint32_t>> order = SPCParam::LtFillSectionsSPS(part);
  std::vector<TableSection> table;
  const auto sectionIndex = [&](std::uint32_t number) {
    const auto known = std::find_if(order.begin(), order.end(), [&](const auto& s) { return s.second == number; });
    return known == order.end() ? order.size() : static_cast<std::size_t>(known - order.begin());
  };
  std::map<std::size_t, TableSection> sections;
  for (const SpcRow& row : rows) {
    const std::size_t index = sectionIndex(row.section);
    TableSection& section = sections[index];
    if (section.name.empty())
      section.name = index < order.size() ? order[index].first : ZelkorAppl::LoadMarduneStr(kOtherSectionText);
    const auto same = std::find_if(section.positions.begin(), section.positions.end(), [&](const TablePosition& p) {
      return std::tie(p.row.designation, p.row.name, p.row.material) ==
                 std::tie(row.designation, row.name, row.material) &&
             std::lround(p.row.length * 10) == std::lround(row.length * 10) &&
             std::llround(p.row.mass * 100) == std::llround(row.mass * 100);
    });
    if (same != section.positions.end()) {
      same->row.quantity += row.quantity;
    } else {
      section.positions.push_back(TablePosition{0, row});
    }
  }
  int position = 0;
  for (auto& [index, section] : sections) {
    for (TablePosition& p : section.positions) p.position = ++position;
    table.push_back(std::move(section));
  }
  return table;
}

double TotalMass(const std::vector<TableSection>& table) {
  double total = 0.0;
  for (const TableSection& section : table)
    for (const TablePosition& p : section.positions) total += p.row.mass * p.row.quantity;
  return total;
}

namespace {

std::wstring Fixed(double value, int decimals) {
  if (!(std::isfinite(value))) return {};
  return Converters::FromUtf8(output::FormatNumber(value, decimals));
}

// The texts of one position's cells, in the column order.
std::vector<std::wstring> Cells(const TablePosition& p) {
  return {std::to_wstring(p.position),
          p.row.designation,
          p.row.name,
          p.row.material,
          std::to_wstring(p.row.quantity),
          p.row.length > 0 ? Fixed(p.row.length, 0) : std::wstring(),
          Fixed(p.row.mass, 2),
          Fixed(p.row.mass * p.row.quantity, 2)};
}

std::vector<std::wstring> Captions() {
  std::vector<std::wstring> captions;
  for (int id = kFirstColumnText; id < kFirstColumnText + 8; ++id) captions.push_back(ZelkorAppl::LoadMarduneStr(id));
  return captions;
}

std::string CsvCell(const std::wstring& text) {
  std::string out = "\"";
  for (char c : Converters::ToUtf8(text)) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string CsvLine(const std::vector<std::wstring>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + CsvCell(cells[i]);
  return line + "\n";
}

std::string CsvText(const std::vector<TableSection>& table) {
  std::string out = CsvLine(Captions());
  for (const TableSection& section : table) {
    out += CsvLine({L"", section.name});
    for (const TablePosition& p : section.positions) out += CsvLine(Cells(p));
  }
  out += CsvLine({L"", ZelkorAppl::LoadMarduneStr(kTotalText), L"", L"", L"", L"", L"", Fixed(TotalMass(table), 2)});
  return out;
}

// A4 pages: the columns' left edges and widths in millimetres.
constexpr double kColumns[] = {10, 20, 75, 120, 142, 152, 168, 184};
constexpr double kRight = 200, kTop = 287, kBottom = 12, kRowHeight = 7;

void AddTableRow(output::Sheet& page, double y, const std::vector<std::wstring>& cells) {
  page.AddLine(output::LineStyle::Thin, {{kColumns[0], y}, {kRight, y}});
  for (std::size_t i = 0; i < cells.size() && i < std::size(kColumns); ++i) {
    const double right = i + 1 < std::size(kColumns) ? kColumns[i + 1] : kRight;
    if (!cells[i].empty()) page.AddText(kColumns[i] + 1, y + 2, 2.2, cells[i], right - kColumns[i] - 2);
  }
}

std::vector<output::Sheet> TablePages(const std::vector<TableSection>& table) {
  std::vector<std::vector<std::wstring>> lines;
  for (const TableSection& section : table) {
    lines.push_back({L"", section.name});
    for (const TablePosition& p : section.positions) lines.push_back(Cells(p));
  }
  lines.push_back({L"", ZelkorAppl::LoadMarduneStr(kTotalText), L"", L"", L"", L"", L"", Fixed(TotalMass(table), 2)});
  std::vector<output::Sheet> pages;
  std::size_t next = 0;
  do {
    output::Sheet page;
    page.width = 210;
    page.height = 297;
    double y = kTop - kRowHeight;
    AddTableRow(page, y, Captions());
    while (next < lines.size() && y - kRowHeight >= kBottom) {
      y -= kRowHeight;
      AddTableRow(page, y, lines[next++]);
    }
    page.AddLine(output::LineStyle::Thin, {{kColumns[0], y}, {kRight, y}});
    for (double x : kColumns) page.AddLine(output::LineStyle::Thin, {{x, y}, {x, kTop}});
    page.AddRectangle(output::LineStyle::Visible, kColumns[0], y, kRight - kColumns[0], kTop - y);
    pages.push_back(std::move(page));
  } while (next < lines.size());
  return pages;
}

}  // namespace

bool WriteTable(const std::vector<TableSection>& table, const std::filesystem::path& path, std::string& error) {
  const std::string extension = path.extension().string();
  if (extension == ".pdf") return output::WritePdf(TablePages(table), path, error);
  if (extension != ".csv") {
    error = "the table is written as .csv or .pdf, not as '" + extension + "'";
    return false;
  }
  const std::string text = CsvText(table);
  return output::WriteWholeFile(path, error, [&](const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    return static_cast<bool>(out);
  });
}

}  // namespace spc

// ---- the wizard

BaseSpcWizzard::BaseSpcWizzard(std::shared_ptr<ShapeMng> mng) : m_mng(std::move(mng)) {}

BaseSpcWizzard::~BaseSpcWizzard() = default;

int BaseSpcWizzard::MakeObjects(const std::vector<IBodyPtr>& bodies) {
  const IPartPtr part = m_mng ? m_mng->GetWorkPart() : IPartPtr();
  if (!part) return 0;
  const std::uint32_t defaultSection = SPCParam::GetSectionByType(spSecDetail);
  const std::int64_t lengthId = static_cast<std::int64_t>(GetUserLenPropID());
  int count = 0;
  for (const IBodyPtr& body : bodies) {
    // A body that has no model object, or whose object gives no parameters,
    // is passed over and not counted.
    const IModelObjectPtr object = body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr();
    const IUserObject3DPtr user(object);
    if (!object || !user || !user->GetParameterObject() || !IsGoodObject(body)) continue;
    SpcRow row = spc::RowOfBody(body, GetSPCParam(user->GetParameterObject()), defaultSection,
                                GetPropLibraryName(), lengthId);
    // A sheet whose parameters give no length (a stiffening plate) is as
    // long as the longer side of its outline.
    const ObjType type = GetObjectType(object);
    if (!(row.length > 0.0) && (type == ot_plate || type == ot_splate)) row.length = spc::SheetLength(body);
    if (spc::WriteRow(part, row)) ++count;
  }
  return count;
}

void BaseSpcWizzard::InitSelectionGroup() {
  std::vector<IBodyPtr> bodies;
  const IZelkorDocument3DPtr doc = m_mng ? m_mng->GetDocument() : IZelkorDocument3DPtr();
  const ISelectionManagerPtr selection = doc ? doc->GetSelectionManager() : ISelectionManagerPtr();
  if (selection) {
    for (const IZelkorAPIObjectPtr& selected : selection->GetSelected()) {
      const IModelObjectPtr object(selected);
      if (IBodyPtr body{object}) {
        bodies.push_back(body);
        continue;
      }
      for (const IBodyPtr& body : ZelkorAppl::GetResultBodies(object, false))
        if (body) bodies.push_back(body);
    }
  }
  ShowBaloon(MakeObjects(bodies));
}
