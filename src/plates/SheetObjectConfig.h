#pragma once
// What a new surface plate or belt takes from the configuration besides its
// own record: its section by the configured source and the default material;
// and what a sheet object of any kind becomes when a thickness is typed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ed_Ferrolan.h"
#include "mardune/FrameworkEnums.h"
#include "mardune/MetalStructParam.h"

// The section by the configured source: a catalogue or Quorrel section with
// its packed parameters and material text; any other source is unknown with
// the default material text. Returns the source set.
AssortmentType ApplyConfiguredSection(AssortmentType source, const std::vector<std::uint8_t>& tarsa,
                                      const std::vector<std::uint8_t>& quorrel, const IShapeTarsaParamPtr& tarsaParam,
                                      const IShapeQuorrelParamPtr& quorrelParam, const IShapeObjectParamPtr& shape);

// The default material text (framework text 30595).
std::wstring DefaultMaterialText();

// A thickness typed for a sheet object: it is no longer the catalogue or
// Quorrel section it was (a section gives its own thickness), so its source
// becomes unknown and its material the default one. A name that still is
// the section's designation would name a sheet of another thickness: it
// follows the material.
template <class Sheet>
void LeaveSectionForTypedThickness(FerrolanShapeEditor& editor, Sheet& sheet) {
  std::wstring name;
  std::wstring material;
  editor.GetDisplayBodyName(name);
  editor.GetMaterialName(material);
  const bool namedAfterSection = sheet.GetAssortmentType() != at_Unknown && !material.empty() && name == material;
  sheet.SetAssortmentType(at_Unknown);
  editor.SetMaterialName(DefaultMaterialText());
  if (namedAfterSection) editor.SetDisplayBodyName(DefaultMaterialText());
}

// The thickness of a catalogue sheet (its "ts"); none for a section that is
// no sheet or gives no positive thickness.
std::optional<double> CatalogueSheetThickness(const IShapeTarsaParamPtr& tarsa);

// The catalogue sheet of a thickness typed where a sheet object's catalogue
// sheet is kept as a value of its own (a standard solution's parameter row):
// the sheet of that thickness in the standard of the sheet the packed
// section parameters hold, in their steel grade, packed as section
// parameters hold it. None when they hold no catalogue sheet, when that
// standard has no sheet of the thickness, or when the catalogue cannot be
// read: the object then leaves the catalogue (LeaveSectionForTypedThickness).
std::optional<std::vector<std::uint8_t>> CatalogueSheetOfThickness(const std::vector<std::uint8_t>& packed,
                                                                  double thickness);
