#pragma once
// The framework's bill of materials: its objects in a part (one per model
// object, made or brought up to date by the wizard for the selection), the
// row data the wizard reads from a body, and a part's table written as CSV
// or as printable PDF pages, grouped by its sections.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mardune/MetalStructParam.h"
#include "zkapi/specification.h"
#include "zkapi/zkapi.h"

class ShapeMng;

// The kind of the host's specification objects (zkapi/specification.h).
inline constexpr const wchar_t* SPCOBJECT_GUID = zkapi::kSpecificationObjectKind;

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

// The row of a body: designation (the catalogue section's, else the
// object's name), name, material, length (the user length property when
// the body has one above zero, else the body's own length, else 0), mass
// (the body's volume at the density of its mass calculation) and the
// section of the specification settings (the default section when empty).
SpcRow RowOfBody(const IBodyPtr& body, const ISpcSynchronizeParamPtr& settings, std::uint32_t defaultSection,
                 const std::wstring& propLibrary, std::int64_t userLengthId);

// The specification objects of a part in the order of the model tree.
std::vector<SpcRow> ReadRows(const IPartPtr& part);
// Makes the row's specification object, or brings up to date the one that
// stands for the same model object. False when the host makes none.
bool WriteRow(const IPartPtr& part, const SpcRow& row);

// A table line: rows of one designation, name, material, length (to the
// tenth of a millimetre) and mass (to 10 g) in one section are one position
// with their count; a part cut or drilled otherwise is a position of its own.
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
double TotalMass(const std::vector<TableSection>& table);

// CSV (UTF-8, comma separated, texts quoted) or PDF (A4 pages) by the file's
// extension (.csv, .pdf; another extension is refused). False and a reason
// when the file cannot be written.
bool WriteTable(const std::vector<TableSection>& table, const std::filesystem::path& path, std::string& error);
// The longer side of the tightest box round a flat body's outline (the
// length of a sheet whose parameters give none); 0 for a body that is no
// sheet.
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

  // One pass over the document's selection: every body it holds or that
  // belongs to a selected object, when IsGoodObject, gets its specification
  // object; then ShowBaloon with the number made or brought up to date.
  void InitSelectionGroup();
  // The same for the bodies given; answers the number.
  int MakeObjects(const std::vector<IBodyPtr>& bodies);

  std::shared_ptr<ShapeMng> GetShapeMng() const { return m_mng; }

private:
  std::shared_ptr<ShapeMng> m_mng;
};
