#include "holes_fastenings/FasteningElementEditor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "core/FrameworkHelpers.h"
#include "holes_fastenings/FasteningDataLoader.h"
#include "zkapi/builders.h"
#include "holes_fastenings/FasteningGeometry.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ObjectProperties.h"
#include "mardune/SpcSyncParamStruct.h"
#include "mardune/ZelkorApplModel.h"
#include "mardune/ShapeMng.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "res/Ferrolan_res.h"
#include "zkapi/host_model.h"

using namespace fastening_keys;

FasteningElementEditor::FasteningElementEditor(std::shared_ptr<ShapeMng> mng, bool edit)
    : FerrolanShapeEditor(std::move(mng), edit) {
  if (FerrolanConfigPtr config = GetWorkConfig()) {
    m_fasteningKits = config->GetFasteningParam().m_kits;
    m_currentKit = config->GetFasteningParam().m_currentKit;
  }
}

IUserParametersPtr FasteningElementEditor::Record() {
  return GetObjectsCount() ? GetParameterRecord(GetObjectParam(std::uint64_t{0})) : IUserParametersPtr();
}

namespace {
// The narrowest clearance hole of a thread (the fine series).
double NarrowestHole(double thread) {
  if (thread <= 8.0) return thread + 0.4;
  if (thread <= 10.0) return thread + 0.5;
  return thread + (thread <= 45.0 ? 1.0 : 2.0);
}
// The widest: 2 mm more below 20 mm, 3 mm from 20 mm.
double WidestHole(double thread) { return thread + (thread < 20.0 ? 2.0 : 3.0); }
}  // namespace

double FasteningElementEditor::ThreadDiameterOfHole(double holeDiameter, const std::vector<double>& threads) {
  constexpr double kTolerance = 1e-9;
  constexpr double kBelowEvery = 2.0;  // no thread's narrowest hole is wider
  std::optional<double> within, passing;
  for (const double thread : threads) {
    if (NarrowestHole(thread) > holeDiameter + kTolerance) continue;
    if (!passing || thread > *passing) passing = thread;
    if (holeDiameter <= WidestHole(thread) + kTolerance && (!within || thread < *within)) within = thread;
  }
  return within ? *within : passing.value_or(holeDiameter - kBelowEvery);
}

double FasteningElementEditor::OversizeHole(double thread) {
  if (thread < 16.0) return thread + 3.0;
  if (thread <= 22.0) return thread + 4.0;
  return thread + (thread < 27.0 ? 6.0 : 8.0);
}

void FasteningElementEditor::TellHoleWiderThanThread(double holeDiameter, double thread,
                                                     const std::wstring& boltStandard) {
  constexpr int kHoleWiderThanThreadText = 19070;  // hole, thread, standard, widest hole
  if (!(thread > 0.0) || holeDiameter <= OversizeHole(thread) + 1e-9) return;
  ZelkorAppl::ShowBalloon(
      ZelkorAppl::FormatText(LoadStr(kHoleWiderThanThreadText),
                             {zkhost::FormatParamValue(holeDiameter), zkhost::FormatParamValue(thread), boltStandard,
                              zkhost::FormatParamValue(OversizeHole(thread))}),
      zkMessageWarning);
}

double FasteningElementEditor::ThreadDiameterOfHole(double holeDiameter, const std::wstring& boltStandard) {
  std::vector<double> threads;
  FasteningDataLoader::Instance().GetThreadDiameters(boltStandard, threads);
  return ThreadDiameterOfHole(holeDiameter, threads);
}

bool FasteningElementEditor::CreateNewObjectByConfig() {
  if (!CreateNewObject()) return false;
  if (IModelObjectPtr object = GetObjectByIndex(GetObjectsCount() - 1))
    object->SetName(LoadStr(IDS_FASTENING_NAME_PREFIX));
  IUserParametersPtr record = Record();
  FerrolanConfigPtr config = GetWorkConfig();
  if (!record || !config) return true;
  record->SetParam(kDirection, config->GetFasteningParam().m_direction);
  record->SetParam(kKit, static_cast<std::int32_t>(m_currentKit));
  // Bolts, nuts and washers go to the standard products of the specification.
  if (const auto spc = mardune::SpcSettingsOfRecord(record)) {
    spc->SetLengthAdd(false);
    spc->SetThickAdd(false);
    spc->SetSectionNum(SPCParam::GetSectionByType(spSecStandartProducts));
    spc->SetSectionName(std::wstring());
  }
  return true;
}

bool FasteningElementEditor::CreateObject() {
  const Undo3DHelper step = UndoStep();
  const bool made = ShapeEditor::CreateObject();
  for (auto& entry : GetWorkObjects())
    ZelkorAppl::SetMassInertiaParams(entry.m_object, false, FastenerDensity(), 0.0, std::wstring(), true);
  // The kits the user composed reach the configuration with a new element
  // only: editing an element, or leaving the command, keeps it as it was.
  FerrolanConfigPtr config = GetWorkConfig();
  if (made && !IsEditProcess() && config && GetOwner()) {
    config->GetFasteningParam().m_kits = m_fasteningKits;
    config->GetFasteningParam().m_currentKit = static_cast<std::uint32_t>(m_currentKit);
  }
  if (made) MarkFastenerBodies();
  static constexpr std::array<std::int64_t, 1> kPartLibraryId = {191509213834};
  CacheLibraryProperties(kPartLibraryId, L"PDM_data.vqz");
  return made;
}

void FasteningElementEditor::MarkFastenerBodies() {
  for (const auto& entry : GetWorkObjects())
    for (const IBodyPtr& body : ZelkorAppl::GetResultBodies(entry.m_object, true)) {
      // A hole that meets no body has no parts: its numbers are empty.
      if (!body) continue;
      MarkFastenerBody(body);
      body->Update();
    }
}

// ---- kits

bool FasteningElementEditor::GetCurrentKit(FasteningSet& kit) const {
  if (m_currentKit >= m_fasteningKits.size()) return false;
  kit = m_fasteningKits[m_currentKit];
  return true;
}

bool FasteningElementEditor::SetCurrentKit(std::size_t index) {
  if (index >= m_fasteningKits.size()) return false;
  m_currentKit = index;
  RecordSet(Record(), kKit, static_cast<std::int32_t>(index));
  return true;
}

bool FasteningElementEditor::DeleteCurrentKit() {
  if (m_fasteningKits.size() < 2 || m_currentKit >= m_fasteningKits.size()) return false;
  m_fasteningKits.erase(m_fasteningKits.begin() + static_cast<std::ptrdiff_t>(m_currentKit));
  return SetCurrentKit(std::min(m_currentKit, m_fasteningKits.size() - 1));
}

bool FasteningElementEditor::ChangeCurrentKit(const FasteningSet& kit) {
  if (m_currentKit >= m_fasteningKits.size()) return false;
  m_fasteningKits[m_currentKit] = kit;
  return true;
}

void FasteningElementEditor::AddKit(const FasteningSet& kit) {
  if (m_fasteningKits.size() >= FasteningCfg::kMaxKits) return;
  m_fasteningKits.push_back(kit);
  SetCurrentKit(m_fasteningKits.size() - 1);
}

void FasteningElementEditor::AdoptOwnKit() {
  const auto own = ReadKit(Record());
  if (!own) return;
  const auto same = std::find_if(m_fasteningKits.begin(), m_fasteningKits.end(), [&](const FasteningSet& kit) {
    return ZelkorAppl::CompareNoCase(kit.setName, own->setName) == 0 && kit.bolt == own->bolt &&
           kit.above_fasteners == own->above_fasteners && kit.under_fasteners == own->under_fasteners;
  });
  if (same != m_fasteningKits.end())
    SetCurrentKit(static_cast<std::size_t>(same - m_fasteningKits.begin()));
  else
    AddKit(*own);
}

std::wstring FasteningElementEditor::CalcDefaultKitName() const {
  for (long long i = 1; i <= 9999; ++i) {
    const std::wstring name = ZelkorAppl::FormatText(LoadStr(IDS_FASTENING_DEFAULT_NAME), {i});
    const bool taken = std::any_of(m_fasteningKits.begin(), m_fasteningKits.end(),
                                   [&](const FasteningSet& kit) { return ZelkorAppl::CompareNoCase(kit.setName, name) == 0; });
    if (!taken) return name;
  }
  return {};
}

std::wstring FasteningElementEditor::GetBoltName() const {
  return m_currentKit < m_fasteningKits.size() ? m_fasteningKits[m_currentKit].bolt : std::wstring();
}

bool FasteningElementEditor::UpdateFasteningSetAgain() {
  const double threadDiam = GetWorkThreadDiam();
  return threadDiam > 0.0 ? UpdateFasteningSet(threadDiam, GetFasteningWidth()) : UpdateFasteningSetByHoles();
}

// ---- the hole group and the parts

void FasteningElementEditor::SetHoles(const IModelObjectPtr& group) {
  IUserParametersPtr record = Record();
  if (!record) return;
  record->SetParam(kHoleGroup, group ? std::vector<zkapi::ObjectRef>{group->GetRef()} : std::vector<zkapi::ObjectRef>{});
  // A new group brings its own joint; without a group there is none.
  record->SetParam(kWidth, GetMaxHoleDepth());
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
  if (holes.empty()) return 0.0;
  std::vector<SPtr<MbSolid>> solids;
  for (const auto& ref : DrilledBodies(group))
    if (auto solid = zkapi::GetBodySolid(IBodyPtr(ZelkorAppl::FindObject(GetDocument(), ref)))) solids.push_back(solid);
  double depth = 0.0;
  for (const auto& span : GroupJointSpans(group, solids, holes))
    if (span) depth = std::max(depth, span->second - span->first);
  return depth;
}

bool FasteningElementEditor::UpdateFasteningSetByHoles() {
  IUserParametersPtr group = GetHolesRecord();
  if (!group) return false;
  const double hole = GroupHoleDiameter(group);
  const double thread = ThreadDiameterOfHole(hole, GetBoltName());
  TellHoleWiderThanThread(hole, thread, GetBoltName());
  return UpdateFasteningSet(thread, GetFasteningWidth());
}

bool FasteningElementEditor::UpdateFasteningSet(double threadDiam, double width) {
  FasteningSet kit;
  IUserParametersPtr group = GetHolesRecord();
  if (!GetCurrentKit(kit) || !group) return false;
  // The width the user typed stays.
  return ChooseFastenerParts(Record(), kit, threadDiam, width, GroupHoleDiameter(group));
}

std::vector<Fastener> FasteningElementEditor::GetFasteningParam() { return ReadFasteners(Record()); }

void FasteningElementEditor::SetFasteningParam(const std::vector<Fastener>& fasteners) {
  WriteFasteners(Record(), fasteners);
}

bool FasteningElementEditor::HasParts() {
  const auto packed = Record() ? Record()->GetParam(kParts) : std::nullopt;
  return packed && std::holds_alternative<std::vector<double>>(*packed) &&
         !std::get<std::vector<double>>(*packed).empty();
}

namespace {
const Fastener* FirstBolt(const std::vector<Fastener>& fasteners) {
  const auto found = std::find_if(fasteners.begin(), fasteners.end(), [](const Fastener& f) { return f.typ == bolt; });
  return found == fasteners.end() ? nullptr : &*found;
}
}  // namespace

double FasteningElementEditor::GetWorkThreadDiam() {
  const auto parts = GetFasteningParam();
  const Fastener* first = FirstBolt(parts);
  return first ? first->boltParam.threadDiameter : 0.0;
}

double FasteningElementEditor::GetBoltThreadStep() {
  const auto parts = GetFasteningParam();
  const Fastener* first = FirstBolt(parts);
  return first ? first->boltParam.threadStep : 0.0;
}

double FasteningElementEditor::GetBoltLength() {
  const auto parts = GetFasteningParam();
  const Fastener* first = FirstBolt(parts);
  return first ? first->boltParam.length : 0.0;
}

bool FasteningElementEditor::UpdateBoltParam(double length, double threadStep) {
  std::vector<Fastener> parts = GetFasteningParam();
  auto first = std::find_if(parts.begin(), parts.end(), [](const Fastener& f) { return f.typ == bolt; });
  if (first == parts.end()) return false;
  const double threadDiam = first->boltParam.threadDiameter;
  if (!FasteningDataLoader::Instance().GetBoltByParam(GetBoltName(), threadDiam, threadStep, length, *first))
    return false;
  SetFasteningParam(parts);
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
