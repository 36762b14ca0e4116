#pragma once
// What a new surface plate or belt takes from the configuration besides its
// own record: its colour (or its layer's), its section by the configured
// source, and the specification settings.
#include <cstdint>
#include <vector>

#include "core/ed_Ferrolan.h"
#include "mardune/FrameworkEnums.h"
#include "mardune/MetalStructParam.h"

// The colour of the editor's last work object: the layer's colour when the
// layers give one for the editor's edit command, else its source colour or
// its own colour.
void ApplyConfiguredColour(FerrolanShapeEditor& editor, const FerrolanConfig& config, bool sourceColor,
                           std::uint32_t color);

// The section by the configured source: a catalogue or Quorrel section with
// its packed parameters and material text; any other source is unknown with
// the default material text. Returns the source set.
AssortmentType ApplyConfiguredSection(AssortmentType source, const std::vector<std::uint8_t>& tarsa,
                                      const std::vector<std::uint8_t>& quorrel, const IShapeTarsaParamPtr& tarsaParam,
                                      const IShapeQuorrelParamPtr& quorrelParam, const IShapeObjectParamPtr& shape);

// The default material text (framework text 30595).
std::wstring DefaultMaterialText();
