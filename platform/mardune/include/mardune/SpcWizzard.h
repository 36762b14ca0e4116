#pragma once
// The framework's bill of materials: its objects in a part (one per model
// object, made or brought up to date by the wizard for the selection), the
// row data the wizard reads from a body, and a part's table written as CSV
// or as printable PDF pages, grouped by its sections.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mardune/MetalStructParam.h"
#include "zkapi/specification.h"
#include "zkapi/specification_shape.h"
#include "zkapi/zkapi.h"

class ShapeMng;

// The kind of the host's specification objects (zkapi/specification.h).
inline constexpr const wchar_t* SPCOBJECT_GUID = zkapi::kSpecificationObjectKind;

// How a row's length and mass are written in the table: the specification
// settings of its object when the wizard listed it (a row kept without them
// is written as the defaults say: mm to 1 mm, kg to 0.01 kg). Codes are
// those of the settings: length units 0 m, 1 mm, 2 cm, 3 dm; mass units 0 t,
// 1 kg; rounding 1 none, 2 to 0.1, 3 to 0.5, 4 to 1, 5 to 5, 6 to 10,
// 7 to 0.01, 8 to 0.001 of the unit. A code outside these reads as the
// default.
struct SpcUnits {
  bool lengthAdd = true;  // the length is written at all
  std::int32_t lengthUnit = 1;
  std::uint32_t lengthRounding = 4;
  std::int32_t massUnit = 1;
  std::uint32_t massRounding = 7;
  bool massAdd = true;      // the masses are written at all
  bool addNameUnit = true;  // the units are named (in the caption or the cells)
  bool operator==(const SpcUnits&) const = default;
};

// One object of the specification. Mass in kg, length in mm (0: none).
struct SpcRow {
  std::wstring designation;
  std::wstring name;
  std::wstring material;
  std::int32_t quantity = 1;
  double length = 0.0;
  double mass = 0.0;
  std::uint32_t section = 0xFFFFFFFFu;  // SPCParam section number
  zkapi::ObjectRef source;                      // the model object it stands for
  // What tells one part from another of the same size and mass (a drilled
  // bar from a plain one): the solid's face count, volume and the three
  // invariants of its inertia tensor, none of which a move or a turn
  // changes; empty when unknown (rows written before it was kept).
  std::vector<double> shape;
  // The user length property the row's length was read from (empty: none).
  std::wstring lengthLibrary;
  std::int64_t lengthProperty = 0;
  SpcUnits units;
};

namespace spc {
// Record keys of a specification object.
inline constexpr const wchar_t* kDesignation = L"designation";
inline constexpr const wchar_t* kName = L"name";
inline constexpr const wchar_t* kMaterial = L"material";
inline constexpr const wchar_t* kQuantity = zkapi::kSpecificationQuantityKey;
inline constexpr const wchar_t* kLength = zkapi::kSpecificationLengthKey;
inline constexpr const wchar_t* kMass = zkapi::kSpecificationMassKey;
inline constexpr const wchar_t* kSection = L"section";
inline constexpr const wchar_t* kSource = zkapi::kSpecificationSourceKey;
inline constexpr const wchar_t* kShape = zkapi::kSpecificationShapeKey;
inline constexpr const wchar_t* kLengthLibrary = L"lengthLibrary";
inline constexpr const wchar_t* kLengthProperty = zkapi::kSpecificationLengthPropertyKey;
// The row's SpcUnits.
inline constexpr const wchar_t* kLengthAdd = L"lengthAdd";
inline constexpr const wchar_t* kLengthUnit = L"lengthUnit";
inline constexpr const wchar_t* kLengthRounding = L"lengthRounding";
inline constexpr const wchar_t* kMassUnit = L"massUnit";
inline constexpr const wchar_t* kMassRounding = L"massRounding";
inline constexpr const wchar_t* kMassAdd = L"massAdd";
inline constexpr const wchar_t* kAddNameUnit = L"addNameUnit";
// The body attribute (ZelkorAppl::SetStrAttrToBody) that names a standard
// product (a bolt, a nut, a washer) with its size: its row's designation.
inline constexpr const wchar_t* kDesignationAttribute = L"designation";

// The row of a body: designation (a standard product's own, else the
// catalogue section's when the object is made of one, else the object's
// name without its index), name, material, length (the user length
// property when the body has one above zero, else the part's real length:
// the solid's extent along the X axis of a straight profile's own system, a
// plate's longer side in its own plane, a curved profile's path, a belt's
// strip, a sheet's longer side (a bent surface plate's laid flat); else 0),
// mass (the body's volume at the density of its mass calculation), shape,
// and the section (the default section when empty) and units of the
// specification settings (the defaults without settings).
SpcRow RowOfBody(const IBodyPtr& body, const ISpcSynchronizeParamPtr& settings, std::uint32_t defaultSection,
                 const std::wstring& propLibrary, std::int64_t userLengthId);
// The part's real length as RowOfBody reads it, without the user property.
double PartLength(const IBodyPtr& body);

// The specification objects of a part in the order of the model tree.
std::vector<SpcRow> ReadRows(const IPartPtr& part);
// The specification objects of a part by the body they stand for, read
// from the model tree once: a run over many bodies finds each one's row
// without walking the tree again. A row that names no body (as rows were
// once written) stands for its object's first body looked up. Kept up to
// date by WriteRow and RemoveRow given it.
class RowObjects {
public:
  explicit RowObjects(const IPartPtr& part);
  // The row standing for the body (the first in the tree); none when none does.
  IUserObject3DPtr Find(const zkapi::ObjectRef& source) const;
  // The row now stands for the body (it was made, or took over a row that
  // named no body) / it is gone.
  void Note(const zkapi::ObjectRef& source, const IUserObject3DPtr& row);
  void Forget(const zkapi::ObjectRef& source, const IUserObject3DPtr& row);

private:
  struct Placed {
    std::size_t place;  // in the tree
    IUserObject3DPtr row;
  };
  // By object and body (-1: rows that name no body), in tree order.
  std::map<std::pair<std::uint32_t, std::int32_t>, std::vector<Placed>> m_rows;
  std::size_t m_next = 0;  // the place of the next row made: after the others
};

// Makes the row's specification object, or brings up to date the one that
// stands for the same model object. False when the host makes none.
bool WriteRow(const IPartPtr& part, const SpcRow& row, RowObjects& rows);
// Takes out the specification object that stands for the body, if any.
void RemoveRow(const IPartPtr& part, const zkapi::ObjectRef& source, RowObjects& rows);
// Brings a specification object up to date with the body it stands for
// (its section and length property kept): the host calls it once the body
// was built again. Writes only when a value changed.
void RefreshRow(const zkapi::SmartPtr<zkapi::IUserObject3D>& row, const IBodyPtr& body);

// A table line: rows of one designation, name, material, length (to the
// tenth of a millimetre), mass (to 10 g) and shape in one section are one
// position with their count; a part cut or drilled otherwise is a position
// of its own.
struct TablePosition {
  int position = 0;
  SpcRow row;  // quantity: the count; mass: of one piece
};
struct TableSection {
  std::wstring name;
  std::vector<TablePosition> positions;
};
// Sections in the order the specification lists them, then rows of unknown
// sections; positions numbered 1, 2, ... through the whole table.
std::vector<TableSection> MakeTable(const std::vector<SpcRow>& rows, const IAPIObjectPtr& part);
// In kg: the sum of the pieces' unrounded masses, of the rows whose masses
// are written.
double TotalMass(const std::vector<TableSection>& table);

// CSV (UTF-8, comma separated, texts quoted) or PDF (A4 pages) by the file's
// extension (.csv, .pdf; another extension is refused). Each position's
// length and masses are written as its row's units say, the total mass in
// the rows' mass unit; a column whose rows share a unit names it in its
// caption, else each of its cells names its own. A row whose settings pass
// no mass leaves its mass cells empty (and out of the total); where no row
// passes its unit, no caption or cell names one, and a row that does not
// names it in no cell. False and a reason when
// the file cannot be written.
bool WriteTable(const std::vector<TableSection>& table, const std::filesystem::path& path, std::string& error);
// The longer side of the tightest box round a flat body's outline (the
// length of a sheet whose parameters give none), of a surface plate bent
// along folds the longer side of it laid flat (lofting::FlatSizeOfBody); 0
// for a body that is no sheet.
double SheetLength(const IBodyPtr& body);
}  // namespace spc

// The framework's specification wizard. An application library answers its
// questions for its object kinds.
class BaseSpcWizzard {
public:
  enum ObjType { ot_unknown = 0, ot_profile = 1, ot_plate = 2, ot_splate = 3, ot_pipe = 4, ot_pipelinePipe = 5 };

  explicit BaseSpcWizzard(std::shared_ptr<ShapeMng> mng);
  virtual ~BaseSpcWizzard();

  virtual void ShowBaloon(int count) = 0;
  virtual ObjType GetObjectType(IModelObjectPtr object) = 0;
  virtual ISpcSynchronizeParamPtr GetSPCParam(IAPIObjectPtr object) = 0;
  virtual std::wstring GetPropLibraryName() const = 0;
  virtual double GetUserLenPropID() const = 0;
  virtual bool IsGoodObject(IBodyPtr body) const = 0;

  // One pass over the document's selection, as one step of the undo
  // history: every body it holds or that belongs to a selected object, when
  // IsGoodObject and its bill-of-materials box is ticked, gets its
  // specification object (a body whose box is off loses the one it had);
  // then ShowBaloon with the number made or brought up to date, and a
  // warning that names each selected object left out, with why.
  void InitSelectionGroup();
  // The names of the objects left out: their box off, or no part the
  // specification lists.
  struct LeftOut {
    std::vector<std::wstring> boxOff;
    std::vector<std::wstring> notListed;
  };
  // The same for the bodies given, without the undo step and the messages:
  // answers the number; left gets the objects left out.
  int MakeObjects(const std::vector<IBodyPtr>& bodies, LeftOut& left);
  int MakeObjects(const std::vector<IBodyPtr>& bodies) {
    LeftOut left;
    return MakeObjects(bodies, left);
  }

  std::shared_ptr<ShapeMng> GetShapeMng() const { return m_mng; }

private:
  std::shared_ptr<ShapeMng> m_mng;
};
