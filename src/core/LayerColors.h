#pragma once
// Layers and layer colours per kind of object, kinds named by the edit
// command id of their objects.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "zkapi/zkapi.h"

class LayerColorsCFG {
public:
  // Kind name, layer name, colour (red in the lowest byte).
  using LayerRow = std::tuple<std::wstring, std::wstring, std::uint32_t>;

  LayerColorsCFG();  // the seven rows and the alias table
  LayerColorsCFG(const LayerColorsCFG&) = default;
  // Copies the switch and the rows; the alias table stays.
  LayerColorsCFG& operator=(const LayerColorsCFG& other);
  virtual ~LayerColorsCFG() = default;

  void Assign(const LayerColorsCFG& other);

  // Whether result bodies go on the layers of their kinds.
  bool getUseLayers() const { return m_useLayers; }

  // The row key that serves an edit command id (the id itself when no alias).
  std::uint32_t getCfgCommand(std::uint32_t command) const;
  // Row lookups through the alias table; false, output untouched, without a row.
  bool getLayerNameByCommand(std::uint32_t command, std::wstring& name) const;
  bool getLayerColorByCommand(std::uint32_t command, std::uint32_t& color) const;
  // Replaces the row's colour; never creates a row.
  bool setLayerColorByCommand(std::uint32_t command, std::uint32_t color);

  // The switch and eleven colours, each addressed by its id directly; an entry
  // that is missing is first created with empty names and colour 0.
  virtual void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write);

  bool m_useLayers = false;
  std::map<std::uint32_t, LayerRow> m_objTypeLayer;
  std::map<std::uint32_t, std::uint32_t> m_cfgCmdByEditCmd;

private:
  const LayerRow* FindRow(std::uint32_t command) const;
};
