#pragma once
// The document's cache between a property sheet's choice of a section and its
// application: the packed section under "CashedPropParams" and a thickness
// under "CashedPropThickParams", in the storage "FerrolanCfg". Every sheet
// uses the same keys, so a sheet takes a section only when it stored one
// itself during its life; nothing in the program stores a thickness, so one
// is given only when a value above zero is there. The cache is kept out of
// the undo history and removed when the sheet ends.
#include <cstdint>
#include <optional>
#include <vector>

#include "mardune/ConfigStorage.h"
#include "mardune/MetalStructParam.h"

class SheetSectionCache {
public:
  explicit SheetSectionCache(IZelkorDocument3DPtr document) : m_document(std::move(document)) {}
  ~SheetSectionCache();
  SheetSectionCache(const SheetSectionCache&) = delete;
  SheetSectionCache& operator=(const SheetSectionCache&) = delete;

  void Store(const std::vector<std::uint8_t>& packed);
  // The section this cache stored (none when it stored none).
  std::optional<std::vector<std::uint8_t>> Section() const;
  // A stored thickness above zero (none otherwise).
  std::optional<double> Thickness() const;

private:
  IZelkorDocument3DPtr m_document;
  bool m_stored = false;
};

// The document's cache between a sheet's choice of sizes (the typesizes of an
// ending or of a plate's form) and their application: one map in the storage
// "CashedTyposizes", kept out of the undo history and emptied when the sheet
// ends.
class SheetSizesCache {
public:
  explicit SheetSizesCache(IZelkorDocument3DPtr document) : m_document(std::move(document)) {}
  ~SheetSizesCache();
  SheetSizesCache(const SheetSizesCache&) = delete;
  SheetSizesCache& operator=(const SheetSizesCache&) = delete;

  void Store(VariableMap sizes);
  // The sizes cached (by this sheet or another); empty when there are none.
  VariableMap Sizes() const;
  // Whether this cache stored sizes during its life.
  bool Stored() const { return m_stored; }

private:
  IZelkorDocument3DPtr m_document;
  bool m_stored = false;
};
