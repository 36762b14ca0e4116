#pragma once
// The material an imported object is made of: its file's, or the configured
// steel when its file gives no density or one no material has.
#include <optional>
#include <string>

#include "IFC/MetalStructIFCData.h"

class FerrolanConfig;

namespace import_xml {

// The grade and density (kg/m3) of the configured profile section's material
// (without one, of the default section a new profile takes), or of its
// standard; 7850 kg/m3 when the catalogue gives none.
MaterialIFCData ConfiguredSteel(const FerrolanConfig* config);

// The configured steel, worked out when an object first needs it: the many
// objects of one import all take the same.
class ConfiguredSteelOnce {
public:
  explicit ConfiguredSteelOnce(const FerrolanConfig* config) : m_config(config) {}
  const MaterialIFCData& Get();

private:
  const FerrolanConfig* m_config;
  std::optional<MaterialIFCData> m_steel;
};

// The material name and density (g/cm3, the host's mass unit) of an
// imported object's record. A record whose material gives no density, or
// one no material has, takes the configured steel's (and its grade when it
// names no material), and the journal says so for the object (by the record's name, or by objectName for
// a record that gives none, as a hull faceplate's). False when the text is
// no record.
bool ImportedMaterial(ConfiguredSteelOnce& steel, const std::wstring& recordText, std::wstring& name,
                      double& density, const std::wstring& objectName = {});

// The name of the section an import record gives: the IFC profile's name,
// the hull export's section name; empty for a text that is no record.
std::wstring ImportedDesignation(const std::wstring& recordText);

}  // namespace import_xml
