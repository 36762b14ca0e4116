#pragma once
// Parameter sets of the objects of a standard solution and the parameter
// table: named rows, each giving every adjustable knot object (by its kernel
// name) its own typed set of values, stored in the part document of the
// solution.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gemkern/MbName.h"
#include "mardune/SerializeData.h"
#include "mardune/ShapeEditor.h"
#include "mardune/ShapeMng.h"
#include "zkapi/zkapi.h"

using AddtionalPropValue = ZelkorAppl::StorageValue;

enum ParamTableObjectType : std::uint32_t {
  ptot_unknown = 0,
  ptot_plate = 1,
  ptot_splate = 2,
  ptot_hole = 3,
  ptot_fast = 4,
  ptot_metalStruct = 5,
};

enum PlateParamType : std::uint32_t {
  ppt_unknown = 0, ppt_thick, ppt_symm, ppt_len, ppt_width, ppt_quorrel, ppt_Tarsa, ppt_assortType,
};
enum SPlateParamType : std::uint32_t {
  sppt_unknown = 0, sppt_thick, sppt_symm, sppt_form, sppt_quorrel, sppt_Tarsa, sppt_assortType,
  sppt_typosizes, sppt_location, sppt_cylCylPos, sppt_offset, sppt_angle,
};
enum HoleParamType : std::uint32_t {
  ht_unknown = 0, ht_diameter, ht_gridIncline, ht_gridOpenAngle, ht_gridN1, ht_gridN2, ht_gridStep1,
  ht_gridStep2, ht_gridMode1, ht_gridMode2, ht_gridScheme, ht_angle, ht_distance1, ht_distance2,
};
enum MetalStructParamType : std::uint32_t {
  mst_unknown = 0, mst_quorrel, mst_Tarsa, mst_userParam, mst_assortType,
};

class BaseTableObjParam;
using BaseTableObjParamPtr = std::shared_ptr<BaseTableObjParam>;

// A typed key/value set of one knot object. Its keys are fixed when it is
// made (each starts as an empty text): writes only replace values of keys it
// holds.
class BaseTableObjParam {
public:
  virtual ~BaseTableObjParam() = default;

  // False, nothing changed, for a key the set does not hold.
  bool SetParam(std::uint32_t key, const ZelkorAppl::StorageValue& value);
  // The empty value for a key the set does not hold.
  ZelkorAppl::StorageValue GetParam(std::uint32_t key) const;
  const std::map<std::uint32_t, ZelkorAppl::StorageValue>& GetParams() const { return m_params; }

  virtual ParamTableObjectType GetType() const = 0;
  // Writes the set onto the object through its kind's editor and rebuilds
  // it. Keys that were never filled (still empty) are left out. Returns why
  // the object could not be built with the values (it then keeps its last
  // good ones); empty when it was.
  virtual std::wstring ApplyParamToObject(const ShapeMngPtr& mng, const IModelObjectPtr& object) const = 0;
  // Reads the object's present values into the set.
  virtual void FillParamByObject(const ShapeMngPtr& mng, const IModelObjectPtr& object) = 0;
  virtual BaseTableObjParamPtr CreateCopy() const = 0;
  // Why a filled value cannot be taken as the object's own field takes it
  // (not a number, or out of the field's range); empty when every one can.
  virtual std::wstring Refusal() const { return {}; }

protected:
  // Seeds keys 1 to count.
  explicit BaseTableObjParam(std::uint32_t count);

  std::map<std::uint32_t, ZelkorAppl::StorageValue> m_params;
};

// A freshly seeded set of a kind; empty for ptot_unknown and values beyond 5.
BaseTableObjParamPtr CreateTableObjParamByType(ParamTableObjectType type);

using KnotParamSingleData = std::map<MbName, BaseTableObjParamPtr>;
using KnotParamTable = std::map<std::wstring, KnotParamSingleData>;

// The kernel name of a model object, stable over saving and opening: its
// number in its document.
MbName ObjectNameOf(const IModelObjectPtr& object);

// Storage and item of the table in a document.
inline constexpr const wchar_t* kStdSolutionStorage = L"FerrolanStdSolutionData";
inline constexpr const wchar_t* kParamTableItem = L"FerrolanObjectParamTable";

// The table in its stored form (docs/data.md, "Parameter table").
std::vector<std::uint8_t> StoredParamTable(const KnotParamTable& table);
// The stored form a document holds; empty when it holds none.
std::vector<std::uint8_t> StoredParamTable(const IZelkorDocument3DPtr& doc);
void WriteKnotParamsData(const IZelkorDocument3DPtr& doc, const KnotParamTable& table);
// Adds the stored rows whose names the table does not have yet; a damaged
// stored form adds nothing and gives false (a document holding no table
// gives true).
bool ReadKnotParamsData(const IZelkorDocument3DPtr& doc, KnotParamTable& table);

// The stream form of a table, for the two above and for tests.
void WriteParamTable(writer& out, const KnotParamTable& table);
// False (table unchanged) when the stream is damaged.
bool ReadParamTable(reader& in, KnotParamTable& table);
