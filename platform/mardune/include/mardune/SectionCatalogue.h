#pragma once
// The framework's catalogue of rolled sections and sheets: the reference book
// the "Tarsa" section parameters choose from and the source the "Quorrel"
// section parameters name. One SQLite file beside the plug-in
// (kSectionCatalogueFile), read whole into memory when opened.
//
// Units: dimensions in mm, area in cm², mass in kg per metre, density in
// kg/m³. Sheets are listed per metre of width: area in cm² per metre of
// width, mass in kg per square metre (so mass = area × density holds for
// every entry). docs/data.md describes the standards and their dimensions.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mardune {

// The catalogue file, relative to the plug-in's folder.
inline constexpr const wchar_t* kSectionCatalogueFile = L"Catalogue/sections.db";

enum class SectionShape {
  IBeam,
  Channel,
  EqualAngle,
  UnequalAngle,
  SquareHollow,
  RectangularHollow,
  RoundPipe,
  Sheet,
};

// The catalogue's text of a shape ("i-beam", "channel", "equal-angle",
// "unequal-angle", "square-hollow", "rectangular-hollow", "round-pipe",
// "sheet") and back; nullopt for an unknown text.
std::wstring ShapeText(SectionShape shape);
std::optional<SectionShape> ShapeFromText(const std::wstring& text);

// A standard, or one series of a standard (GOST 8240 has two), with the
// texts that the section parameters show.
struct SectionStandard {
  std::wstring key;           // catalogue key, e.g. "GOST 8509-93", "GOST 8240-97 U"
  SectionShape shape = SectionShape::Sheet;
  std::wstring code;          // profile code and contour template, e.g. "L", "I", "RECP"
  std::wstring document;      // "ГОСТ 8509-93"
  std::wstring title;         // standard name, "Уголок равнополочный по ГОСТ 8509-93"
  std::wstring quorrelTitle;  // the standard name the Quorrel source gives
  std::wstring product;       // "Уголок", "Лист", ...
  std::wstring sortament;     // sortament key, "Sortament:<GUID>"
  std::wstring location;      // place in the reference book
  double density = 0;         // kg/m³

  bool operator==(const SectionStandard&) const = default;
};

struct SectionDimension {
  std::wstring key;   // variable name: "h", "b", "c", "ts", "tg", "r", "r2"
  std::wstring name;  // size name: "Высота", "Ширина полки", ...
  double value = 0;   // mm

  bool operator==(const SectionDimension&) const = default;
};

// A steel grade of the catalogue, the material a section is rolled from.
struct SectionMaterial {
  std::wstring grade;     // "С245", "09Г2С"; empty: no material chosen
  std::wstring document;  // the standard of the grade, "ГОСТ 27772-2015"
  double density = 0;     // kg/m³

  bool operator==(const SectionMaterial&) const = default;
};

// One catalogue section with everything the section parameters show. It is
// also what the packed section parameters carry, together with the material
// chosen for it.
struct SectionRecord {
  SectionStandard standard;
  std::wstring designation;  // typesize in the catalogue: "50x50x5", "20Б1", "16аУ", "12"
  std::wstring quorrel;      // typesize as the Quorrel source names it: "50x5", "16а", ...
  std::vector<SectionDimension> dimensions;  // in the standard's order
  double area = 0;  // cm²
  double mass = 0;  // kg/m
  SectionMaterial material;  // the chosen steel grade; none in the catalogue's own entries

  SectionShape Shape() const { return standard.shape; }
  std::optional<double> Dimension(const std::wstring& key) const;
  // Variable name -> value, e.g. {"ts", 12} for a 12 mm sheet.
  std::map<std::wstring, double> Variables() const;
  // Size name -> value, e.g. {"Ширина полки", 50}.
  std::map<std::wstring, double> Sizes() const;
  // "Уголок 50x50x5 ГОСТ 8509-93".
  std::wstring DesignationText() const;
  // The material's density when one is chosen, else the standard's; g/cm³.
  double DensityGcm3() const {
    return (material.grade.empty() ? standard.density : material.density) / 1000.0;
  }

  bool operator==(const SectionRecord&) const = default;
};

class SectionCatalogue {
public:
  // Reads a catalogue file. Null with a message in error when the file is
  // missing, is not a catalogue of this format, or holds inconsistent data.
  static std::shared_ptr<const SectionCatalogue> Open(const std::wstring& path, std::wstring* error = nullptr);
  // The catalogue beside the plug-in of a resource module, read once per
  // process and then shared; null (tried again next time) when it cannot be read.
  static std::shared_ptr<const SectionCatalogue> OfModule(void* resourceModule, std::wstring* error = nullptr);

  const std::vector<SectionStandard>& Standards() const { return m_standards; }
  // A standard by its catalogue key, its sortament key or its title (also the
  // Quorrel title); null when none matches.
  const SectionStandard* FindStandard(const std::wstring& keyOrName) const;
  // The designations of a standard (given as for FindStandard) in catalogue order.
  std::vector<std::wstring> Designations(const std::wstring& standard) const;
  // A section by standard (as for FindStandard) and designation, compared
  // exactly; the Quorrel typesize is accepted too. Null when none matches.
  const SectionRecord* Find(const std::wstring& standard, const std::wstring& designation) const;
  // The catalogue's current entry for a record (by standard key and designation).
  const SectionRecord* Resolve(const SectionRecord& record) const;
  size_t SectionCount() const { return m_sections.size(); }

  // The steel grades in catalogue order; never empty. The first one is the
  // material of a section chosen without one.
  const std::vector<SectionMaterial>& Materials() const { return m_materials; }
  const SectionMaterial& DefaultMaterial() const { return m_materials.front(); }
  // A grade by its name; null when the catalogue has none of that name.
  const SectionMaterial* FindMaterial(const std::wstring& grade) const;
  // The grade a section of the standard starts in: the given grade when it
  // weighs at the standard's density, else the first grade that does; null
  // when none does (the section then weighs at its standard's density).
  const SectionMaterial* GradeOfStandard(const SectionStandard& standard, const std::wstring& grade) const;

private:
  SectionCatalogue() = default;
  struct Loader;

  std::vector<SectionStandard> m_standards;
  std::vector<SectionRecord> m_sections;  // grouped by standard, in catalogue order
  std::vector<SectionMaterial> m_materials;
};

// The packed section parameters: an opaque, versioned byte image of one
// section record with its material, self-contained so that an object keeps its section when the
// catalogue changes, and checked when read (format, bounds, checksum).
std::vector<std::uint8_t> PackSection(const SectionRecord& record);
// Nullopt, with a message in error, for bytes that are not an intact image.
std::optional<SectionRecord> UnpackSection(const std::vector<std::uint8_t>& bytes, std::wstring* error = nullptr);

}  // namespace mardune
