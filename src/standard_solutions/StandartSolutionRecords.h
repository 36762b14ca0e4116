#pragma once
// The values a standard solution (a saved joint, a "knot") is described by:
// its type, the roles of its base objects, its orientation states, the
// base-object and creation records, and the user-parameter block an applied
// solution keeps on its macro object.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gemkern/MbPlacement3D.h"
#include "gemkern/Stream.h"
#include "mardune/FileNameHelper.h"
#include "mardune/SerializeData.h"
#include "zkapi/zkapi.h"

enum StandartSolutionType : std::int32_t {
  sst_unknoun = -1,
  sst_pillar_base = 0,       // pillar base
  sst_pillar_beam_join = 1,  // pillar-to-beam joint
  sst_pillar_beam_supp = 2,  // beam support on a pillar
  sst_main_beam_join = 3,    // secondary beams on a main beam
  sst_beam_beam_join = 4,    // beam-to-beam joint
  sst_links = 5,             // link objects on a base object
};

// The text id of a type's display name; 0 for sst_unknoun (an empty text).
int StandartSolutionTypeNameId(StandartSolutionType type);

enum StandartSolutionBaseObjectType : std::int32_t {
  ssbt_unknown = -1,  // no role; in queries: every role
  ssbt_pillar = 0,
  ssbt_beam = 1,
  ssbt_mainBeam = 2,
  ssbt_secondaryBeam = 3,
  ssbt_baseObj = 4,  // the object links are attached to
  ssbt_link = 5,
};

enum RotationState : std::uint32_t {
  rs_state0 = 0,
  rs_state1 = 1,
  rs_state2 = 2,
  rs_state3 = 3,
  rs_state4 = 4,
  rs_state5 = 5,
  rs_state6 = 6,
  rs_state7 = 7,
};

// One base object of a solution.
struct StandartSolutionBaseObject {
  IBodyPtr body;  // empty while the role is unfilled
  StandartSolutionBaseObjectType objTyp = ssbt_unknown;
  std::wstring userHint;        // empty: the role's default hint
  std::uint32_t sameIndex = 0;  // place among the records of the same role

  // Same host body (two empty bodies included), role, index and hint (case-sensitive).
  bool operator==(const StandartSolutionBaseObject& other) const;
};

// Property ids of the plug-in's property library that mark a body made from
// a base object.
inline constexpr std::uint64_t kBaseObjectMarkProperty = 241998521993ull;
inline constexpr std::uint64_t kBaseObjectIndexProperty = 298201784652ull;
inline constexpr std::uint64_t kBaseObjectHintProperty = 299657289948ull;
inline constexpr std::uint64_t kBaseObjectRoleProperty = 301042760388ull;

// A reference of a copied object to an element of another object: its kernel
// name (main name: the number of the object referred to), the thread of the
// object carrying the element, its kind and the placement it recorded.
enum PluginRefType : std::int32_t { prt_unknown = 0, prt_vertex = 1, prt_edge = 2, prt_face = 3 };

struct BaseReferenceData {
  MbName name;
  std::uint32_t ownerThread = 0;
  PluginRefType kind = prt_unknown;
  // Where the element lay (LtCopyUtils::ElementPlace), when recorded.
  MbPlacement3D place;
  bool placeRecorded = false;
  int surface = 0;  // a face's LtCopyUtils::SurfaceKind
};
using BaseReferenceDataPtr = std::shared_ptr<BaseReferenceData>;

// Everything needed to make one object of a solution again in another part.
struct SSolCreationParam {
  IModelObjectPtr copiedObj;
  std::wstring objId;            // kind GUID
  std::uint32_t comm = 0;        // edit command id
  std::uint32_t threadID = 0;    // operation thread number
  std::uint32_t mainID = 0;      // host main id
  std::vector<BaseReferenceDataPtr> refData;  // shared, not copied
  zkObj3dTypeEnum objType = o3d_unknown;
  zkObj3dTypeEnum m_ownerObjType = o3d_unknown;
  std::vector<std::pair<std::uint64_t, ZelkorAppl::StorageValue>> additProps;
  MbPlacement3D place;
};

// The user-parameter block of an applied solution's macro object.
class StandartSolParam {
public:
  virtual ~StandartSolParam() = default;

  FileNameHelper m_SolutionLibName;
  std::wstring m_FragmentName;
  std::uint32_t m_rotationState = rs_state0;
  std::uint32_t m_sectionSpcNum = 0;
  std::wstring m_sectionSpcName;
  bool m_createSpcObj = false;
  std::wstring m_rowName;

  bool operator==(const StandartSolParam& other) const;
};

// Application versions from which the block carries a field.
inline constexpr VERSION kStdParamRotationVersion = 23;
inline constexpr VERSION kStdParamSectionVersion = 24;
inline constexpr VERSION kStdParamRowNameVersion = 25;

// The stream form (docs/data.md, "Standard solutions"). Reading goes into a
// copy and takes it only when the stream stayed good: a damaged stream
// changes nothing.
writer& operator<<(writer& out, const StandartSolParam& param);
reader& operator>>(reader& in, StandartSolParam& param);
