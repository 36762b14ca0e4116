/*
 * Reads a catalogue of section standards, their sizes and materials from an SQLite file, answers
 * lookups in it, and converts one section to and from a checked byte image. Open fills a catalogue
 * through Loader, which refuses the whole file at the first inconsistent row; OfModule shares the
 * opened catalogues by path. Tables are read in dependency order, because sections need their
 * standards and dimensions, and values need their sections. PackSection writes a record with its
 * standard and material inside, so UnpackSection needs no catalogue to restore it.
 */
#include "mardune/SectionCatalogue.h"

#include <sqlite3.h>

#include <gemkern/ModelExtent.h>
#include <gemkern/Stream.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "mardune/Converters.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ShapeContourBuilder.h"
#include "mardune/ZelkorAppl.h"
#include "zkapi/files.h"

namespace mardune {

namespace {

constexpr int kCatalogueFormat = 2;  // PRAGMA user_version of the file
// Bounds on what a file or a packed image may hold.
constexpr size_t kMaxStandards = 1000;
// Applied both to a standard in the file and to a packed section, so a section that loads has no
// more dimensions than UnpackSection accepts.
constexpr size_t kMaxDimensions = 64;
constexpr size_t kMaxPackedText = 4096;  // characters of one text of a packed section
constexpr size_t kMaxSections = 100000;
// The least thickness a plate is made of, as the plate fields take it (mm).
constexpr double kLeastSheetThickness = 0.1;
constexpr size_t kMaxMaterials = 1000;
// 256 shifted left by 20 bits is 268435456 bytes, or 256 MiB.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

// These texts stand both in the catalogue file and in packed sections. Changing one makes existing
// files and images unreadable, while the order of the enum values may change freely.
const std::array<std::pair<SectionShape, const wchar_t*>, 8> kShapeTexts = {{
    {SectionShape::IBeam, L"i-beam"},
    {SectionShape::Channel, L"channel"},
    {SectionShape::EqualAngle, L"equal-angle"},
    {SectionShape::UnequalAngle, L"unequal-angle"},
    {SectionShape::SquareHollow, L"square-hollow"},
    {SectionShape::RectangularHollow, L"rectangular-hollow"},
    {SectionShape::RoundPipe, L"round-pipe"},
    {SectionShape::Sheet, L"sheet"},
}};

// Open turns only this type into an error text; an exception of another type passes through to its
// caller.
struct CatalogueError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void SetError(std::wstring* error, const std::wstring& text) {
  if (error) *error = text;
}

}  // namespace

std::wstring ShapeText(SectionShape shape) {
  for (const auto& [value, text] : kShapeTexts)
    if (value == shape) return text;
  return {};
}

std::optional<SectionShape> ShapeFromText(const std::wstring& text) {
  for (const auto& [value, name] : kShapeTexts)
    if (text == name) return value;
  return std::nullopt;
}

// ---------------------------------------------------------------- records

std::optional<double> SectionRecord::Dimension(const std::wstring& key) const {
  for (const auto& d : dimensions)
    if (d.key == key) return d.value;
  return std::nullopt;
}

// Keyed by the dimension's key, whereas Sizes() is keyed by its name. In both, emplace keeps the
// first value when a key occurs twice.
std::map<std::wstring, double> SectionRecord::Variables() const {
  std::map<std::wstring, double> result;
  for (const auto& d : dimensions) result.emplace(d.key, d.value);
  return result;
}

std::map<std::wstring, double> SectionRecord::Sizes() const {
  std::map<std::wstring, double> result;
  for (const auto& d : dimensions) result.emplace(d.name, d.value);
  return result;
}

std::wstring SectionRecord::DesignationText() const {
  return standard.product + L" " + designation + L" " + standard.document;
}

// ---------------------------------------------------------------- reading the file

// Reads the four tables of a catalogue file with fixed queries.
struct SectionCatalogue::Loader {
  sqlite3* db = nullptr;

  explicit Loader(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      // SQLite usually hands back a connection even when opening fails. Its message is copied
      // before the close that frees it, and the close is needed here because the destructor does
      // not run for a constructor that throws.
      const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
      sqlite3_close(db);
      db = nullptr;
      throw CatalogueError("cannot be opened: " + message);
    }
  }
  ~Loader() { sqlite3_close(db); }
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  // Runs a fixed query and calls row(statement) for each result row.
  template <class Row>
  void Query(const char* sql, Row row) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
      throw CatalogueError(std::string("not a section catalogue: ") + sqlite3_errmsg(db));
    // Frees the statement on every way out, including an exception thrown by row. It must be gone
    // before the destructor closes the connection, since sqlite3_close refuses one with
    // unfinalized statements.
    struct Finalize {
      sqlite3_stmt* s;
      ~Finalize() { sqlite3_finalize(s); }
    } finalize{statement};
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    // The loop ends on any code other than a row; only SQLITE_DONE means that all rows were seen,
    // so a read error halfway is not taken for a short table.
    if (rc != SQLITE_DONE) throw CatalogueError(std::string("cannot be read: ") + sqlite3_errmsg(db));
  }

  static std::wstring Text(sqlite3_stmt* s, int column) {
    // The type is tested first because SQLite would otherwise convert a number to text silently. A
    // NULL cell is refused here too.
    if (sqlite3_column_type(s, column) != SQLITE_TEXT) throw CatalogueError("a text field is missing");
    return Converters::FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, column)));
  }
  // A name the catalogue keeps and shows on one line (a designation, a
  // grade, a title): no line break or other control character, and no longer
  // than a packed section holds; blanks alone are no name.
  static std::wstring Name(sqlite3_stmt* s, int column, const char* what) {
    std::wstring name = Text(s, column);
    const auto control = std::find_if(name.begin(), name.end(), [](wchar_t c) { return c < 0x20 || c == 0x7F; });
    // The message quotes at most 40 characters of the name.
    if (control != name.end())
      throw CatalogueError(std::string("the ") + what + " \"" + Converters::ToUtf8(name.substr(0, 40)) +
                           "\" holds a line break or another control character");
    if (name.size() > kMaxPackedText)
      throw CatalogueError(std::string("the ") + what + " is " + std::to_string(name.size()) +
                           " characters long, longer than the " + std::to_string(kMaxPackedText) +
                           " a section keeps");
    // Blanks become an empty name and the caller decides: a standard's key and code, a designation
    // and a grade must not be empty, other names may be.
    if (name.find_first_not_of(L' ') == std::wstring::npos) name.clear();
    return name;
  }
  static double Number(sqlite3_stmt* s, int column) {
    const int type = sqlite3_column_type(s, column);
    // Whole numbers are accepted as well, because a column may store 50 as an integer.
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) throw CatalogueError("a number is missing");
    const double value = sqlite3_column_double(s, column);
    if (!std::isfinite(value)) throw CatalogueError("a number is not finite");
    return value;
  }
  static sqlite3_int64 Integer(sqlite3_stmt* s, int column) {
    if (sqlite3_column_type(s, column) != SQLITE_INTEGER) throw CatalogueError("an index is missing");
    return sqlite3_column_int64(s, column);
  }

  // Runs a reading of one standard's cells; what it refuses names the standard.
  template <class Reading>
  static void NamingStandard(const SectionStandard& standard, Reading reading) {
    // Rethrows with the name in front, so "its shape is unknown" becomes "standard KEY: its shape
    // is unknown". The key must be read before this is used.
    try {
      reading();
    } catch (const CatalogueError& error) {
      throw CatalogueError("standard " + Converters::ToUtf8(standard.key) + ": " + error.what());
    }
  }

  // Runs a reading of one section's cells; what it refuses names the section.
  template <class Reading>
  static void NamingSection(const SectionRecord& section, Reading reading) {
    // DesignationText() uses the standard and the designation, so both must be set in the record
    // beforehand.
    try {
      reading();
    } catch (const CatalogueError& error) {
      throw CatalogueError("section " + Converters::ToUtf8(section.DesignationText()) + ": " + error.what());
    }
  }

  // A number as a message shows it: as short as it reads back.
  static std::string Shown(double value) {
    std::ostringstream out;
    // The stream's default of six digits would show 12345.678 as 12345.7; ten digits keep it
    // whole.
    out << std::setprecision(10) << value;
    return out.str();
  }

  // A density a material can have (ZelkorAppl::IsMassDensity), in kg/m3.
  static void CheckDensity(const std::string& what, double kgPerM3) {
    // The limits are in g/cm3, so 7850 kg/m3 is tested as 7.85.
    if (!ZelkorAppl::IsMassDensity(kgPerM3 / 1000.0))
      throw CatalogueError(what + ": the density " + Shown(kgPerM3) + " kg/m3 is none a material has (from " +
                           Shown(ZelkorAppl::kMinMassDensity * 1000.0) + " to " +
                           Shown(ZelkorAppl::kMaxMassDensity * 1000.0) + " kg/m3)");
  }

  // The mass per metre (kg/m) is what the area (cm2) weighs at the
  // standard's density, within the rounding of the standards' tables:
  // kMassTolerance of it and kMassRounding more.
  static constexpr double kMassTolerance = 0.01;
  static constexpr double kMassRounding = 0.01;
  static void CheckMass(const SectionRecord& section) {
    // The factor 1e-4 turns cm2 into m2, giving the mass of one metre. An area of 4.80 cm2 at 7850
    // kg/m3 weighs 4.80 * 1e-4 * 7850 = 3.768 kg/m.
    const double weighs = section.area * 1e-4 * section.standard.density;
    // For those 3.768 kg/m the allowance is 0.03768 + 0.01 = 0.04768, so a listed 3.77 passes and
    // 3.85 is refused. The fixed part keeps the rounding of very light sections from failing them.
    if (std::fabs(section.mass - weighs) > kMassTolerance * weighs + kMassRounding)
      throw CatalogueError("section " + Converters::ToUtf8(section.DesignationText()) + ": the mass " +
                           Shown(section.mass) + " kg/m is not what its area " + Shown(section.area) +
                           " cm2 weighs at " + Shown(section.standard.density) + " kg/m3 (" + Shown(weighs) +
                           " kg/m, within 1% and 0.01 kg/m)");
  }

  // A section its template cannot draw (a thickness of 0, a radius beyond
  // its leg) is damage, named with the size and its value.
  static void CheckDrawable(const SectionRecord& section) {
    // Fetched once and kept for the process, since this runs for every section of the file.
    static const std::vector<std::wstring> templates = ShapeContourBuilder::TemplateNames();
    // A standard whose code has no template is accepted without a drawing, and its area is then
    // not compared either.
    if (std::find(templates.begin(), templates.end(), section.standard.code) == templates.end()) return;
    MbContourPtrList contours;
    NamedFaces faces;
    std::wstring reason;
    // The template takes its sizes by dimension name, so all values of the section must have been
    // read by now.
    if (!ShapeContourBuilder::CalcShapeContour(cba_Other, section.standard.code, section.Sizes(), contours, faces,
                                               &reason))
      throw CatalogueError("section " + Converters::ToUtf8(section.DesignationText()) + ": " +
                           Converters::ToUtf8(reason));
    CheckDrawnArea(section, contours);
  }

  // The area is what the dimensions draw: the standards' tables are within
  // half a per cent of their drawn sections; a row whose area is not (a
  // wrong area, or a dimension missing from its standard) would give the NC
  // file's weight per metre and the bill's mass two figures for one part.
  static constexpr double kAreaTolerance = 0.03;
  static constexpr double kAreaRounding = 0.01;  // cm2
  static void CheckDrawnArea(const SectionRecord& section, const MbContourPtrList& contours) {
    double drawn = 0.0;  // mm2
    // The first contour is the outline and the later ones are holes. Absolute values are used so
    // that the direction of a contour does not matter. A 50 x 50 square with a 42 x 42 hole gives
    // 2500 - 1764 = 736 mm2.
    for (std::size_t i = 0; i < contours.size(); ++i)
      if (contours[i]) drawn += (i == 0 ? 1.0 : -1.0) * std::fabs(contours[i]->GetArea());
    // One cm2 is 100 mm2, so 736 mm2 becomes 7.36 cm2.
    drawn /= 100.0;
    // At 7.36 cm2 drawn the allowance is 0.2208 + 0.01 = 0.2308 cm2, so a listed 7.50 passes and
    // 7.60 is refused.
    if (std::fabs(section.area - drawn) > kAreaTolerance * drawn + kAreaRounding)
      throw CatalogueError("section " + Converters::ToUtf8(section.DesignationText()) + ": the area " +
                           Shown(section.area) + " cm2 is not what its dimensions draw (" +
                           Shown(std::round(drawn * 100.0) / 100.0) + " cm2, within 3%)");
  }

  // A sheet is as thick as a plate can be made at least.
  static void CheckSheet(const SectionRecord& section) {
    if (section.standard.shape != SectionShape::Sheet) return;
    // The thickness is looked up by the key ts; without such a dimension there is nothing to
    // compare.
    const std::optional<double> thickness = section.Dimension(L"ts");
    if (thickness && *thickness < kLeastSheetThickness)
      throw CatalogueError("section " + Converters::ToUtf8(section.DesignationText()) + ": the thickness " +
                           Shown(*thickness) + " mm is below the least a plate is made of (" +
                           Shown(kLeastSheetThickness) + " mm)");
  }

  void CheckFormat() {
    // Stays -1 if the query gives no row, which no supported format equals.
    int version = -1;
    // SQLite does not read a file's content on opening, so a file that is no database is refused
    // by this first query. A database that never set its version reports 0 and fails the
    // comparison.
    Query("PRAGMA user_version", [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
    if (version != kCatalogueFormat)
      throw CatalogueError("catalogue format " + std::to_string(version) + " is not the format " +
                           std::to_string(kCatalogueFormat) + " read here");
  }

  void Read(SectionCatalogue& catalogue) {
    // Comes first, so that a file of another format is reported as such and not by a missing
    // column.
    CheckFormat();
    // The other tables refer to a standard by its ordinal, which need not be dense: ordinals 1 and
    // 5 map to the positions 0 and 1.
    std::map<sqlite3_int64, size_t> standardIndex;  // ordinal -> index
    Query("SELECT ordinal, key, shape, code, document, title, quorrel_title, product, sortament, location, density "
          "FROM standards ORDER BY ordinal",
          [&](sqlite3_stmt* s) {
            if (catalogue.m_standards.size() >= kMaxStandards) throw CatalogueError("too many standards");
            SectionStandard standard;
            // Read outside NamingStandard, because the messages given there need the key.
            standard.key = Name(s, 1, "standard's key");
            if (standard.key.empty()) throw CatalogueError("a standard has no key");
            NamingStandard(standard, [&] {
              const auto shape = ShapeFromText(Text(s, 2));
              if (!shape) throw CatalogueError("its shape is unknown");
              standard.shape = *shape;
              standard.code = Name(s, 3, "code");
              if (standard.code.empty()) throw CatalogueError("it has no code (its sections' outline and NC code)");
              standard.document = Name(s, 4, "document");
              standard.title = Name(s, 5, "title");
              standard.quorrelTitle = Name(s, 6, "Quorrel title");
              standard.product = Name(s, 7, "product");
              standard.sortament = Name(s, 8, "sortament");
              standard.location = Name(s, 9, "location");
              standard.density = Number(s, 10);
              if (standard.density <= 0) throw CatalogueError("it has no density");
            });
            CheckDensity("standard " + Converters::ToUtf8(standard.key), standard.density);
            // The size before the push is the position the standard is about to take.
            standardIndex[Integer(s, 0)] = catalogue.m_standards.size();
            catalogue.m_standards.push_back(std::move(standard));
          });

    // One list per standard, serving as a pattern: its values stay 0.0 and each section of the
    // standard receives a copy. It is sized here, after all standards are known.
    std::vector<std::vector<SectionDimension>> dimensions(catalogue.m_standards.size());
    Query("SELECT standard, ordinal, key, name FROM dimensions ORDER BY standard, ordinal", [&](sqlite3_stmt* s) {
      const auto found = standardIndex.find(Integer(s, 0));
      if (found == standardIndex.end()) throw CatalogueError("a dimension names an unknown standard");
      auto& list = dimensions[found->second];
      const SectionStandard& standard = catalogue.m_standards[found->second];
      NamingStandard(standard, [&] {
        if (list.size() >= kMaxDimensions)
          throw CatalogueError("it has more than the " + std::to_string(kMaxDimensions) + " dimensions a section keeps");
        // Rows arrive sorted by ordinal, so the next ordinal must equal the number already read:
        // 0, 1, 3 fails at 3, when the list holds two. This makes the ordinal a direct index into
        // the list, which the section values rely on.
        if (Integer(s, 1) != static_cast<sqlite3_int64>(list.size()))
          throw CatalogueError("its dimensions are not numbered 0, 1, ...");
        list.push_back({Name(s, 2, "dimension's key"), Name(s, 3, "dimension's name"), 0.0});
      });
    });

    std::map<sqlite3_int64, size_t> sectionIndex;  // id -> index
    Query("SELECT id, standard, designation, quorrel, area, mass FROM sections ORDER BY standard, id",
          [&](sqlite3_stmt* s) {
            if (catalogue.m_sections.size() >= kMaxSections) throw CatalogueError("too many sections");
            const auto found = standardIndex.find(Integer(s, 1));
            if (found == standardIndex.end()) throw CatalogueError("a section names an unknown standard");
            SectionRecord record;
            // Each record holds its own copy of the standard, so it can be checked, packed or
            // handed on without the catalogue.
            record.standard = catalogue.m_standards[found->second];
            // The designation comes before the other cells, because NamingSection builds its
            // messages from it.
            NamingStandard(record.standard, [&] { record.designation = Name(s, 2, "designation"); });
            if (record.designation.empty()) throw CatalogueError("a section has no designation");
            NamingSection(record, [&] {
              record.quorrel = Name(s, 3, "Quorrel typesize");
              record.area = Number(s, 4);
              record.mass = Number(s, 5);
              if (record.area <= 0) throw CatalogueError("the area " + Shown(record.area) + " cm2 is not above zero");
              if (record.mass <= 0) throw CatalogueError("the mass " + Shown(record.mass) + " kg/m is not above zero");
            });
            // Takes over keys and names in order with values of 0.0; the section_values query
            // fills them in.
            record.dimensions = dimensions[found->second];
            // Needs only area, mass and density, so it can run before the dimension values are
            // read.
            CheckMass(record);
            sectionIndex[Integer(s, 0)] = catalogue.m_sections.size();
            catalogue.m_sections.push_back(std::move(record));
          });

    // Counts the values per section, parallel to m_sections.
    std::vector<size_t> valuesRead(catalogue.m_sections.size(), 0);
    Query("SELECT section, dimension, value FROM section_values", [&](sqlite3_stmt* s) {
      const auto found = sectionIndex.find(Integer(s, 0));
      if (found == sectionIndex.end()) throw CatalogueError("a value names an unknown section");
      auto& record = catalogue.m_sections[found->second];
      const sqlite3_int64 dimension = Integer(s, 1);
      // Checked as a signed 64-bit number before the cast to size_t, where a negative index would
      // turn into a huge one.
      if (dimension < 0 || dimension >= static_cast<sqlite3_int64>(record.dimensions.size()))
        throw CatalogueError("a value names an unknown dimension");
      NamingSection(record, [&] {
        const double value = Number(s, 2);
        // Refuses values beyond the model's extent before any contour is computed from them.
        if (!Math::InModelExtent(value))
          throw CatalogueError("the " + Converters::ToUtf8(record.dimensions[static_cast<size_t>(dimension)].name) +
                               " " + Shown(value) + " lies outside " + Math::ModelExtentText());
        record.dimensions[static_cast<size_t>(dimension)].value = value;
      });
      ++valuesRead[found->second];
    });
    // A section must have received as many values as its standard has dimensions; too few or too
    // many refuse the file. It must run before the drawing check, which would otherwise work with
    // sizes left at 0.0.
    for (size_t i = 0; i < catalogue.m_sections.size(); ++i)
      if (valuesRead[i] != catalogue.m_sections[i].dimensions.size())
        throw CatalogueError("section " + Converters::ToUtf8(catalogue.m_sections[i].designation) +
                             " lacks dimension values");
    for (const SectionRecord& section : catalogue.m_sections) {
      CheckDrawable(section);
      CheckSheet(section);
    }

    Query("SELECT grade, document, density FROM materials ORDER BY ordinal", [&](sqlite3_stmt* s) {
      if (catalogue.m_materials.size() >= kMaxMaterials) throw CatalogueError("too many materials");
      // The grade is read ahead of the try block, because the messages built there name the
      // material by it.
      SectionMaterial material{Name(s, 0, "grade"), {}, 0.0};
      if (material.grade.empty()) throw CatalogueError("a material has no grade");
      try {
        material.document = Name(s, 1, "document");
        material.density = Number(s, 2);
        if (material.density <= 0) throw CatalogueError("it has no density");
      } catch (const CatalogueError& error) {
        throw CatalogueError("material " + Converters::ToUtf8(material.grade) + ": " + error.what());
      }
      CheckDensity("material " + Converters::ToUtf8(material.grade), material.density);
      catalogue.m_materials.push_back(std::move(material));
    });
    // The section dialog and the default section take their material from this list, so a
    // catalogue without one is refused.
    if (catalogue.m_materials.empty()) throw CatalogueError("the catalogue lists no materials");
  }
};

// Returns either a fully checked catalogue or null with the path and reason in error, which may
// itself be null. The file is tested against the size bound before SQLite opens it, and a
// half-filled catalogue is dropped with its pointer.
std::shared_ptr<const SectionCatalogue> SectionCatalogue::Open(const std::wstring& path, std::wstring* error) {
  if (const std::string why = zkapi::CheckOutsideFile(Converters::ToUtf8(path), kMaxFileBytes); !why.empty()) {
    SetError(error, path + L": " + Converters::FromUtf8(why));
    return nullptr;
  }
  std::shared_ptr<SectionCatalogue> catalogue(new SectionCatalogue());
  try {
    Loader loader(Converters::ToUtf8(path));
    loader.Read(*catalogue);
  } catch (const CatalogueError& e) {
    SetError(error, path + L": " + Converters::FromUtf8(e.what()));
    return nullptr;
  }
  return catalogue;
}

// A catalogue is read once per path and then shared for the life of the process, so later changes
// to the file are not seen. A failed opening leaves a null entry, and the next call tries again
// and reports the error anew.
std::shared_ptr<const SectionCatalogue> SectionCatalogue::OfModule(void* resourceModule, std::wstring* error) {
  static std::mutex mutex;
  static std::map<std::wstring, std::shared_ptr<const SectionCatalogue>> opened;
  const std::wstring path = ZelkorAppl::GetFullFileName(kSectionCatalogueFile, resourceModule);
  // Held during the reading too, so two threads asking for the same path do not both load it. The
  // reference into the map below is used only under this lock.
  std::lock_guard lock(mutex);
  auto& catalogue = opened[path];
  if (!catalogue) catalogue = Open(path, error);
  return catalogue;
}

// ---------------------------------------------------------------- queries

const SectionStandard* SectionCatalogue::FindStandard(const std::wstring& keyOrName) const {
  for (const auto& standard : m_standards)
    if (standard.key == keyOrName || standard.sortament == keyOrName || standard.title == keyOrName ||
        standard.quorrelTitle == keyOrName)
      return &standard;
  return nullptr;
}

std::vector<std::wstring> SectionCatalogue::Designations(const std::wstring& standard) const {
  std::vector<std::wstring> result;
  const SectionStandard* found = FindStandard(standard);
  if (!found) return result;
  // Compares with the key of the standard found, so a title or another name gives the same list as
  // the key. The order is that of the section ids in the file.
  for (const auto& record : m_sections)
    if (record.standard.key == found->key) result.push_back(record.designation);
  return result;
}

const SectionRecord* SectionCatalogue::Find(const std::wstring& standard, const std::wstring& designation) const {
  const SectionStandard* found = FindStandard(standard);
  if (!found) return nullptr;
  // A designation match returns at once, while a match by the other size name is only remembered.
  // The whole list is searched first, so a later exact designation beats an earlier match by the
  // other name.
  const SectionRecord* byQuorrel = nullptr;
  for (const auto& record : m_sections) {
    if (record.standard.key != found->key) continue;
    if (record.designation == designation) return &record;
    if (!byQuorrel && record.quorrel == designation) byQuorrel = &record;
  }
  return byQuorrel;
}

const SectionMaterial* SectionCatalogue::FindMaterial(const std::wstring& grade) const {
  for (const auto& material : m_materials)
    if (material.grade == grade) return &material;
  return nullptr;
}

const SectionMaterial* SectionCatalogue::GradeOfStandard(const SectionStandard& standard,
                                                         const std::wstring& grade) const {
  // Densities within half a per cent count as equal: for 7850 kg/m3 that is 39.25 either way, so
  // 7810.75 to 7889.25 fits. A null material never fits, which lets the result of FindMaterial be
  // passed in directly.
  const auto ofDensity = [&standard](const SectionMaterial* material) {
    return material && std::fabs(material->density - standard.density) <= 0.005 * standard.density;
  };
  // The requested grade is kept when it fits; otherwise the first fitting grade in catalogue order
  // is taken.
  if (const SectionMaterial* given = FindMaterial(grade); ofDensity(given)) return given;
  for (const auto& material : m_materials)
    if (ofDensity(&material)) return &material;
  return nullptr;
}

// Compares key and designation exactly, without the other names Find accepts. It returns the
// catalogue's own entry, which may differ in its figures from the record passed in, or null when
// there is none.
const SectionRecord* SectionCatalogue::Resolve(const SectionRecord& record) const {
  for (const auto& entry : m_sections)
    if (entry.standard.key == record.standard.key && entry.designation == record.designation) return &entry;
  return nullptr;
}

// ---------------------------------------------------------------- packed form

namespace {

// Image: "FSEC", uint32 format, then in the kernel's stream encoding (with
// fixed versions) the standard (key, shape text, code, document, title,
// Quorrel title, product, sortament, location, density), designation,
// Quorrel typesize, area, mass, COUNT dimensions (key, name, value), from
// format 2 on the material (grade, document, density); last a uint32 CRC-32
// of every byte before it. Integers are little-endian. Format 1 images (no
// material) are still read.
constexpr std::array<std::uint8_t, 4> kPackMagic = {'F', 'S', 'E', 'C'};
// PackSection writes this format only. Any change to the fields or their order needs a new number
// and a matching branch in ReadRecord, or stored images become unreadable.
constexpr std::uint32_t kPackFormat = 2;
constexpr std::uint32_t kPackFormatWithoutMaterial = 1;

// The fields and their order must stay the same as in ReadStandard, since the image carries no
// field names. The shape goes out as text, independent of its enum value.
void WriteStandard(writer& out, const SectionStandard& s) {
  out << s.key << ShapeText(s.shape) << s.code << s.document << s.title << s.quorrelTitle << s.product
      << s.sortament << s.location << s.density;
}

// Reads a text; fails the reader for one longer than the bound.
void ReadText(reader& in, std::wstring& text) {
  in >> text;
  // The failure is not thrown here; it stays in the reader's state until the next
  // Require(in.good(), ...) reports it.
  if (text.size() > kMaxPackedText) in.setState(io::fail);
}

struct UnpackError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Turns a broken rule into an UnpackError, which UnpackSection catches and reports, so the reading
// code can go straight on.
void Require(bool condition, const char* what) {
  if (!condition) throw UnpackError(what);
}

void ReadStandard(reader& in, SectionStandard& s) {
  std::wstring shape;
  ReadText(in, s.key);
  ReadText(in, shape);
  ReadText(in, s.code);
  ReadText(in, s.document);
  ReadText(in, s.title);
  ReadText(in, s.quorrelTitle);
  ReadText(in, s.product);
  ReadText(in, s.sortament);
  ReadText(in, s.location);
  in >> s.density;
  // One test covers all the reads above, and it precedes the shape lookup so that a cut image is
  // not reported as an unknown shape.
  Require(in.good(), "the standard is cut short");
  const auto known = ShapeFromText(shape);
  Require(known.has_value(), "unknown section shape");
  s.shape = *known;
  // The same demands as for a standard read from the file: a key and a finite density above zero.
  Require(!s.key.empty() && std::isfinite(s.density) && s.density > 0, "the standard has no key or density");
}

SectionRecord ReadRecord(reader& in) {
  std::array<std::uint8_t, 4> magic{};
  // The four mark bytes are compared before anything else is decoded, so foreign data is refused
  // at the start.
  in.ReadBytes(magic.data(), magic.size());
  Require(in.good() && magic == kPackMagic, "not packed section parameters");
  std::uint32_t format = 0;
  in >> format;
  Require(in.good() && (format == kPackFormat || format == kPackFormatWithoutMaterial),
          "unknown format of packed section parameters");

  SectionRecord record;
  ReadStandard(in, record.standard);
  ReadText(in, record.designation);
  ReadText(in, record.quorrel);
  in >> record.area >> record.mass;
  const size_t count = in.ReadCOUNT();
  // Tested before the loop, so a damaged count cannot drive it through a huge number of entries.
  Require(in.good() && count <= kMaxDimensions, "too many dimensions");
  for (size_t i = 0; i < count; ++i) {
    SectionDimension d;
    ReadText(in, d.key);
    ReadText(in, d.name);
    in >> d.value;
    Require(in.good() && Math::InModelExtent(d.value), "a dimension is damaged or outside the model extent");
    record.dimensions.push_back(std::move(d));
  }
  // An image of format 1 ends after the dimensions; its material keeps the default values.
  if (format == kPackFormat) {
    ReadText(in, record.material.grade);
    ReadText(in, record.material.document);
    in >> record.material.density;
    Require(in.good(), "the material is cut short");
    // A section without a grade is valid, as the dialog can produce one, and its density is then
    // not examined. A named grade must have a finite density above zero.
    Require(record.material.grade.empty() || (std::isfinite(record.material.density) && record.material.density > 0),
            "the material has no density");
  }
  Require(in.good(), "the section is cut short");
  Require(!record.designation.empty() && std::isfinite(record.area) && std::isfinite(record.mass),
          "the section has no designation, area or mass");
  return record;
}

// The stream versions of the image: fixed, so that the encoding does not
// follow the process's default versions.
membuf PackBuffer() {
  // Writing and reading both take their buffer from here; with different versions on the two sides
  // the texts and numbers could be decoded differently.
  membuf buffer;
  buffer.SetVersionsContainer(VersionContainer());
  return buffer;
}

std::uint32_t StoredCrc(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t crc = 0;
  // The last four bytes hold the number with its lowest byte first: 78 56 34 12 gives 0x12345678.
  // The caller must make sure that there are at least four bytes.
  for (size_t i = 0; i < sizeof crc; ++i)
    crc |= static_cast<std::uint32_t>(bytes[bytes.size() - sizeof crc + i]) << (8 * i);
  return crc;
}

}  // namespace

// Writes the fields in the order ReadRecord reads them. The checksum comes last and is computed
// from the bytes already in the buffer, so it covers the mark, the format and all fields but not
// itself. Anything written after it would break the check in UnpackSection. The record is not
// validated here; its rules are enforced on reading.
std::vector<std::uint8_t> PackSection(const SectionRecord& record) {
  membuf buffer = PackBuffer();
  auto out = writer::CreateMemWriter(buffer, io::out);
  out->WriteBytes(kPackMagic.data(), kPackMagic.size());
  *out << kPackFormat;
  WriteStandard(*out, record.standard);
  *out << record.designation << record.quorrel << record.area << record.mass;
  // The count goes ahead of the entries, so the reader knows where the dimensions end and the
  // material begins.
  out->WriteCOUNT(record.dimensions.size());
  for (const auto& d : record.dimensions) *out << d.key << d.name << d.value;
  *out << record.material.grade << record.material.document << record.material.density;
  *out << zkapi::Crc32(buffer.GetData().data(), buffer.GetData().size());
  return buffer.GetData();
}

std::optional<SectionRecord> UnpackSection(const std::vector<std::uint8_t>& bytes, std::wstring* error) {
  try {
    // Mark, format and checksum alone take 4 + 4 + 4 = 12 bytes, so at least 13 are required. This
    // also keeps StoredCrc from reading before the start of the vector, and an empty vector ends
    // here.
    Require(bytes.size() > kPackMagic.size() + 2 * sizeof(std::uint32_t), "too short for packed section parameters");
    // Checked before decoding, so a changed or truncated image is refused as a whole. The sum
    // leaves out its own last four bytes.
    Require(StoredCrc(bytes) == zkapi::Crc32(bytes.data(), bytes.size() - sizeof(std::uint32_t)), "checksum mismatch");
    membuf buffer = PackBuffer();
    buffer.Data() = bytes;
    auto in = reader::CreateMemReader(buffer, io::in);
    Require(in != nullptr, "the image cannot be read");
    SectionRecord record = ReadRecord(*in);
    // Only the checksum may remain after the record. Extra bytes would mean that the image and the
    // reader disagree about the layout, even though the checksum matched.
    Require(in->BytesLeft() == sizeof(std::uint32_t), "unexpected bytes after the section");
    return record;
  } catch (const UnpackError& e) {
    SetError(error, Converters::FromUtf8(e.what()));
    return std::nullopt;
  }
}

}  // namespace mardune
