#include "holes_fastenings/FasteningElementEditor.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/FrameworkHelpers.h"
#include "holes_fastenings/FasteningDataLoader.h"
#include "zkapi/builders.h"
#include "holes_fastenings/FasteningGeometry.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ShapeMng.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "res/Ferrolan_res.h"

using namespace fastening_keys;

FasteningElementEditor::FasteningElementEditor(std::shared_ptr<ShapeMng> mng, bool edit)
    : FerrolanShapeEditor(std::move(mng), edit) {}

IUserParametersPtr FasteningElementEditor::Record() {
  return GetObjectsCount() ? GetParameterRecord(GetObjectParam(std::uint64_t{0})) : IUserParametersPtr();
}

double FasteningElementEditor::ThreadDiameterOfHole(double holeDiameter) {
  return holeDiameter < 20.0 ? holeDiameter - 2.0 : holeDiameter - 3.0;
}

bool FasteningElementEditor::CreateNewObjectByConfig() {
  if (!CreateNewObject()) return false;
  if (IModelObjectPtr object = GetObjectByIndex(GetObjectsCount() - 1))
    object->SetName(LoadStr(IDS_FASTENING_NAME_PREFIX));
  IUserParametersPtr record = Record();
  FerrolanConfigPtr config = GetWorkConfig();
  if (record && config) {
    record->SetParam(kDirection, config->GetFasteningParam().m_direction);
    record->SetParam(kKit, static_cast<std::int32_t>(config->GetFasteningParam().m_currentKit));
  }
  m_fasteners.clear();
  return true;
}

bool FasteningElementEditor::CreateObject() {
  const bool made = ShapeEditor::CreateObject();
  for (auto& entry : GetWorkObjects())
    ZelkorAppl::SetMassInertiaParams(entry.m_object, false, FastenerDensity(), 0.0, std::wstring(), true);
  if (made && !IsEditProcess() && GetOwner()) GetOwner()->WriteConfig();
  static constexpr std::array<std::int64_t, 1> kPartLibraryId = {191509213834};
  CacheLibraryProperties(kPartLibraryId, L"PDM_data.vqz");
  return made;
}

// ---- kits

std::vector<FasteningSet> FasteningElementEditor::GetKits() {
  FerrolanConfigPtr config = GetWorkConfig();
  return config ? config->GetFasteningParam().m_kits : std::vector<FasteningSet>{};
}

std::uint32_t FasteningElementEditor::GetCurrentKit() {
  FerrolanConfigPtr config = GetWorkConfig();
  return config ? config->GetFasteningParam().m_currentKit : 0;
}

bool FasteningElementEditor::SetCurrentKit(std::uint32_t index) {
  FerrolanConfigPtr config = GetWorkConfig();
  if (!config || index >= config->GetFasteningParam().m_kits.size()) return false;
  config->GetFasteningParam().m_currentKit = index;
  RecordSet(Record(), kKit, static_cast<std::int32_t>(index));
  return true;
}

bool FasteningElementEditor::DeleteCurrentKit() {
  FerrolanConfigPtr config = GetWorkConfig();
  if (!config) return false;
  FasteningCfg& cfg = config->GetFasteningParam();
  if (cfg.m_kits.size() < 2 || cfg.m_currentKit >= cfg.m_kits.size()) return false;
  cfg.m_kits.erase(cfg.m_kits.begin() + cfg.m_currentKit);
  if (cfg.m_currentKit >= cfg.m_kits.size()) cfg.m_currentKit = static_cast<std::uint32_t>(cfg.m_kits.size() - 1);
  return true;
}

bool FasteningElementEditor::ChangeCurrentKit(const FasteningSet& kit) {
  FerrolanConfigPtr config = GetWorkConfig();
  if (!config) return false;
  FasteningCfg& cfg = config->GetFasteningParam();
  if (cfg.m_currentKit >= cfg.m_kits.size()) return false;
  cfg.m_kits[cfg.m_currentKit] = kit;
  return true;
}

void FasteningElementEditor::AddKit(const FasteningSet& kit) {
  FerrolanConfigPtr config = GetWorkConfig();
  if (!config || config->GetFasteningParam().m_kits.size() >= FasteningCfg::kMaxKits) return;
  config->GetFasteningParam().m_kits.push_back(kit);
  SetCurrentKit(static_cast<std::uint32_t>(config->GetFasteningParam().m_kits.size() - 1));
}

std::wstring FasteningElementEditor::CalcDefaultKitName() {
  const auto kits = GetKits();
  for (long long i = 1; i <= 9999; ++i) {
    const std::wstring name = ZelkorAppl::FormatText(LoadStr(IDS_FASTENING_DEFAULT_NAME), {i});
    const bool taken = std::any_of(kits.begin(), kits.end(),
                                   [&](const FasteningSet& kit) { return ZelkorAppl::CompareNoCase(kit.setName, name) == 0; });
    if (!taken) return name;
  }
  return {};
}

void FasteningElementEditor::StoreKits() {
  if (GetOwner() && GetWorkConfig()) GetOwner()->WriteConfig();
}

bool FasteningElementEditor::UpdateFasteningSetAgain() { return UpdateFasteningSet(m_threadDiam, m_width); }

// ---- the hole group and the parts

void FasteningElementEditor::SetHoles(const IModelObjectPtr& group) {
  IUserParametersPtr record = Record();
  if (!record) return;
  record->SetParam(kHoleGroup, group ? std::vector<zkapi::ObjectRef>{group->GetRef()} : std::vector<zkapi::ObjectRef>{});
}

IUserParametersPtr FasteningElementEditor::GetHolesRecord() {
  IUserParametersPtr record = Record();
  const auto refs = record ? record->GetParam(kHoleGroup) : std::nullopt;
  if (!refs || !std::holds_alternative<std::vector<zkapi::ObjectRef>>(*refs)) return {};
  const auto& list = std::get<std::vector<zkapi::ObjectRef>>(*refs);
  if (list.empty()) return {};
  return IUserParametersPtr(ZelkorAppl::FindObject(GetDocument(), list.front()));
}

double FasteningElementEditor::GetMaxHoleDepth() {
  IUserParametersPtr group = GetHolesRecord();
  const auto holes = GroupHoles(group);
  const auto drilled = group ? group->GetParam(hole_keys::kDrilled) : std::nullopt;
  if (holes.empty() || !drilled || !std::holds_alternative<std::vector<zkapi::ObjectRef>>(*drilled)) return 0.0;
  std::vector<SPtr<MbSolid>> solids;
  for (const auto& ref : std::get<std::vector<zkapi::ObjectRef>>(*drilled))
    if (auto solid = zkapi::GetBodySolid(IBodyPtr(ZelkorAppl::FindObject(GetDocument(), ref)))) solids.push_back(solid);
  double depth = 0.0;
  for (const HoleAxis& hole : holes)
    if (const auto span = JointSpan(solids, hole, hole.radius + 0.5)) depth = std::max(depth, span->second - span->first);
  return depth;
}

bool FasteningElementEditor::UpdateFasteningSetByHoles() {
  IUserParametersPtr group = GetHolesRecord();
  if (!group) return false;
  return UpdateFasteningSet(ThreadDiameterOfHole(GroupHoleDiameter(group)), GetFasteningWidth());
}

bool FasteningElementEditor::UpdateFasteningSet(double threadDiam, double width) {
  const auto kits = GetKits();
  const std::uint32_t current = GetCurrentKit();
  IUserParametersPtr record = Record();
  if (current >= kits.size() || !record || !GetHolesRecord()) return false;
  std::vector<Fastener> parts;
  std::wstring message;
  FasteningDataLoader::Instance().GetSuitableParam(threadDiam, width, kits[current], parts, message);
  if (parts.empty()) {
    // The book cannot give the kit (its files are at fault): the element
    // keeps the parts it has.
    ZelkorAppl::Error(message);
    return false;
  }
  if (!message.empty()) ZelkorAppl::ShowBalloon(message, zkMessageWarning);
  m_threadDiam = threadDiam;
  m_width = width;
  m_fasteners = parts;
  record->SetParam(kWidth, width);
  WriteParts();
  return true;
}

void FasteningElementEditor::WriteParts() {
  IUserParametersPtr record = Record();
  if (!record) return;
  std::wstring names;
  for (const Fastener& f : m_fasteners) {
    const std::wstring& name = f.typ == bolt ? f.boltParam.designation
                               : f.typ == nut ? f.nutParam.param.designation
                               : f.typ == washer ? f.washerParam.param.designation
                                                 : f.splitWasherParam.param.designation;
    names += (names.empty() ? L"" : L"\n") + name;
  }
  record->SetParam(kParts, PackParts(PartsOf(m_fasteners)));
  record->SetParam(kDesignations, names);
}

bool FasteningElementEditor::HasParts() {
  const auto packed = Record() ? Record()->GetParam(kParts) : std::nullopt;
  return packed && std::holds_alternative<std::vector<double>>(*packed) &&
         !std::get<std::vector<double>>(*packed).empty();
}

const BOLT_PARAM* FasteningElementEditor::GetBolt() const {
  for (const Fastener& f : m_fasteners)
    if (f.typ == bolt) return &f.boltParam;
  return nullptr;
}

double FasteningElementEditor::GetWorkThreadDiam() const { return GetBolt() ? GetBolt()->threadDiameter : 0.0; }
double FasteningElementEditor::GetBoltThreadStep() const { return GetBolt() ? GetBolt()->threadStep : 0.0; }
double FasteningElementEditor::GetBoltLength() const { return GetBolt() ? GetBolt()->length : 0.0; }

bool FasteningElementEditor::UpdateBoltParam(double length, double threadStep) {
  const auto kits = GetKits();
  const std::uint32_t current = GetCurrentKit();
  auto first = std::find_if(m_fasteners.begin(), m_fasteners.end(), [](const Fastener& f) { return f.typ == bolt; });
  if (current >= kits.size() || first == m_fasteners.end()) return false;
  if (!FasteningDataLoader::Instance().GetBoltByParam(kits[current].bolt, first->boltParam.threadDiameter, threadStep,
                                                      length, *first))
    return false;
  WriteParts();
  return true;
}

bool FasteningElementEditor::GetDirection() {
  const auto value = Record() ? Record()->GetParam(kDirection) : std::nullopt;
  return !value || !std::holds_alternative<bool>(*value) || std::get<bool>(*value);
}

bool FasteningElementEditor::GetAutoWidth() {
  const auto value = Record() ? Record()->GetParam(kAutoWidth) : std::nullopt;
  return !value || !std::holds_alternative<bool>(*value) || std::get<bool>(*value);
}

void FasteningElementEditor::SetAutoWidth(bool automatic) { RecordSet(Record(), kAutoWidth, automatic); }

double FasteningElementEditor::GetFasteningWidth() {
  return GetAutoWidth() ? GetMaxHoleDepth() : RecordDouble(Record(), kWidth, 0.0);
}

void FasteningElementEditor::SetWidth(double width) {
  if (width >= 0 && std::isfinite(width)) RecordSet(Record(), kWidth, width);
}

void FasteningElementEditor::SetDirection(bool headAlongAxis) { RecordSet(Record(), kDirection, headAlongAxis); }
