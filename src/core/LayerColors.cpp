#include "core/LayerColors.h"

#include <array>

#include "mardune/ConfigStorage.h"
#include "res/Ferrolan_res.h"

namespace {

struct DefaultRow {
  std::uint32_t command;
  int text;  // kind name and layer name
  std::uint32_t color;
};

constexpr std::array<DefaultRow, 7> kDefaultRows{{
    {979, 30548, 0x341C0A},  // patch
    {975, 30551, 0xB9895A},  // knee plate
    {997, 30554, 0x7F6F20},  // profile by point and vector
    {993, 30557, 0xF9D9C1},  // plate
    {980, 30560, 0xB5CBAD},  // surface plate
    {981, 30563, 0x53452E},  // belt
    {988, 30566, 0xBD7D3F},  // stiffening plate
}};

// Edit command id -> the row that serves it.
constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 12> kAliases{{
    {979, 979},
    {983, 979},  // puncture
    {975, 975},
    {974, 975},  // butt-knee plate
    {997, 997},
    {998, 997},  // profile along curves
    {996, 997},  // profile between two points
    {993, 993},
    {982, 993},  // unstitch
    {980, 980},
    {981, 981},
    {988, 988},
}};

// Stored colours in storage order.
constexpr std::array<std::pair<const wchar_t*, std::uint32_t>, 10> kColorKeys{{
    {L"patchLayerColor", 979},
    {L"kneeLayerColor", 975},
    {L"buttKneeLayerColor", 974},
    {L"profileByPointVectorLayerColor", 997},
    {L"profileByCurveLayerColor", 998},
    {L"profileByPointsLayerColor", 996},
    {L"plateLayerColor", 993},
    {L"surfacePlateLayerColor", 980},
    {L"beltLayerColor", 981},
    {L"stiffeningPlateLayerColor", 988},
}};

}  // namespace

LayerColorsCFG::LayerColorsCFG() {
  for (const DefaultRow& row : kDefaultRows) {
    const std::wstring name = LoadStr(row.text);
    m_objTypeLayer.emplace(row.command, LayerRow{name, name, row.color});
  }
  m_cfgCmdByEditCmd.insert(kAliases.begin(), kAliases.end());
}

LayerColorsCFG& LayerColorsCFG::operator=(const LayerColorsCFG& other) {
  if (this != &other) {
    m_useLayers = other.m_useLayers;
    m_objTypeLayer = other.m_objTypeLayer;
  }
  return *this;
}

void LayerColorsCFG::Assign(const LayerColorsCFG& other) { *this = other; }

std::uint32_t LayerColorsCFG::getCfgCommand(std::uint32_t command) const {
  auto alias = m_cfgCmdByEditCmd.find(command);
  return alias == m_cfgCmdByEditCmd.end() ? command : alias->second;
}

const LayerColorsCFG::LayerRow* LayerColorsCFG::FindRow(std::uint32_t command) const {
  auto row = m_objTypeLayer.find(getCfgCommand(command));
  return row == m_objTypeLayer.end() ? nullptr : &row->second;
}

bool LayerColorsCFG::getLayerNameByCommand(std::uint32_t command, std::wstring& name) const {
  const LayerRow* row = FindRow(command);
  if (!row) return false;
  name = std::get<1>(*row);
  return true;
}

bool LayerColorsCFG::getLayerColorByCommand(std::uint32_t command, std::uint32_t& color) const {
  const LayerRow* row = FindRow(command);
  if (!row) return false;
  color = std::get<2>(*row);
  return true;
}

bool LayerColorsCFG::setLayerColorByCommand(std::uint32_t command, std::uint32_t color) {
  auto row = m_objTypeLayer.find(getCfgCommand(command));
  if (row == m_objTypeLayer.end()) return false;
  std::get<2>(row->second) = color;
  return true;
}

void LayerColorsCFG::readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write) {
  if (!storage) return;
  ConfigStorage::Fields field(prefix, storage, write);
  field(L"useLayers", m_useLayers);
  for (const auto& [key, command] : kColorKeys) field(key, std::get<2>(m_objTypeLayer[command]));
}
