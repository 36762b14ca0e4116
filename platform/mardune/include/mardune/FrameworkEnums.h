#pragma once
// The framework's enumerations that configuration records hold and store.
// Every one has a fixed 32-bit underlying type: a value read from a document
// is kept as it was, also when it is outside the listed names.
#include <cstdint>

enum SpecificPointType : std::int32_t {
  sp_Unknown = 0,
  sp_Fisrt = 1,
  sp_Second = 2,
  sp_Third = 3,
  sp_Fourth = 4,
  sp_Fifth = 5,
  sp_Sixth = 6,
  sp_Seventh = 7,
  sp_Eighth = 8,
  sp_Ninth = 9,
  sp_WeightCentre = 10,
};

enum Axis3d : std::int32_t { a_AxisUnknown = 0, a_AxisX = 1, a_AxisY = 2, a_AxisZ = 3 };

// Where the section of a profile or plate comes from.
enum AssortmentType : std::int32_t { at_Unknown = 0, at_Quorrel = 1, at_Tarsa = 2, at_User = 3, at_Import = 4 };

enum PlateThickDirection : std::int32_t { spbd_unknown = 0, spbd_direct = 1, spbd_back = 2, spbd_both = 3 };

enum GrooveType : std::int32_t { gt_Unknown = 0, gt_Simple = 1, gt_Radius = 2, gt_Diameter = 3 };

enum ChamferType : std::int32_t { ct_Unknown = 0, ct_byTwoLengths = 1, ct_byLengthAndAngle = 2 };

enum SpcBladingProfile : std::int32_t { bp_unknown = 0, bp_an8509 = 1, bp_an8510 = 2, bp_dt8239 = 3, bp_ch8240 = 4 };

enum SpcBladingType : std::int32_t { bt_unknown = 0, bt_type1 = 1, bt_type2 = 2 };

enum InsulationThickDirection : std::int32_t { itd_unknown = 0, itd_normal = 1, itd_reverse = 2, itd_both = 3 };

// How the holes of a group are given: by its own diameter and placement, or
// as hole contours an import took over.
enum class HoleOperationType : std::int32_t { unknown = 0, byBuildingParams = 1, byImportContours = 2 };

// Forms of stiffening plates (1..5) and knee plates (6..11).
enum StiffeningPlateForm : std::int32_t {
  spf_unknown = 0,
  spf_multiAngle = 1,
  spf_triangle = 2,
  spf_rect_spec_v1 = 3,
  spf_rect_spec_v2 = 4,
  spf_simple_plate = 5,
  spf_knee_form1 = 6,
  spf_knee_form2 = 7,
  spf_knee_form3 = 8,
  spf_knee_form4 = 9,
  spf_knee_form5 = 10,
  spf_knee_form6 = 11,
};

enum StiffeningPlateLocation : std::int32_t { spl_unknown = 0, spl_center = 1, spl_left = 2, spl_right = 3 };

// Where a plate between two parallel pipes stands (docs/geometry.md).
enum SPlateCylinderCylinderPosition : std::int32_t { spccp_one = 0, spccp_two = 1, spccp_three = 2, spccp_four = 3 };

enum KneeCornerForm : std::int32_t { kcf_chamfer = 0, kcf_round = 1 };

enum FlangeCutType : std::int32_t { kfct_unknown = 0, kfct_straight = 1, kfct_round = 2 };

enum FlangeCutPosition : std::int32_t { kfcp_unknown = 0, kfcp_bottom = 1, kfcp_top = 2, kfcp_both = 3 };

enum ButtKneeForm : std::int32_t { bkf_unknown = 0, bkf_trapezoid = 1 };

enum GridStepMode : std::int32_t { gm_Unknown = 0, gm_neighbor = 1, gm_outer = 2 };

enum GridScheme : std::int32_t {
  gs_Unknown = 0,
  gs_standart = 1,
  gs_without_inner = 2,
  gs_along_axes = 3,
  gs_chess1 = 4,
  gs_chess2 = 5,
};

// Kinds of belt endings.
enum EndingType : std::int32_t {
  bet_unknown = 0,
  bet_freeEnding = 1,
  bet_userEnding = 2,
  bet_ending1 = 3,
  bet_ending2 = 4,
  bet_ending3 = 5,
  bet_ending4 = 6,
  bet_ending5 = 7,
  bet_ending6 = 8,
};

// Sections of a specification.
enum SPCSectionType : std::int32_t {
  spSecUnknown = 0,
  spSecAssemUnits = 1,
  spSecDetail = 2,
  spSecStandartProducts = 3,
  spSecOtherProducts = 4,
  spSecMaterials = 5,
};
