#pragma once
// The kinds of objects the plug-in puts into the host's model: the kind GUID
// each user object carries, and the edit command id the host sends to re-open
// an object of the kind (also the object's type number, by which the property
// sheet is chosen). GUIDs are compared ignoring letter case.

// ---- kind GUIDs

// Rolled profiles (made along curves, between two points, from a point and a vector).
inline constexpr const wchar_t METALSTRUCT_GUID[] = L"{FEFE7046-9716-4E19-9ECC-6F9B95839984}";
// Plates, surface plates, belts and special bladings.
inline constexpr const wchar_t PLATESTRUCT_GUID[] = L"{F28B753C-47CD-4F82-902B-966C8723791B}";
inline constexpr const wchar_t SURFACEPLATE_GUID[] = L"{49CA5CE0-9A0F-4DB4-BEF4-54072FA18600}";
inline constexpr const wchar_t BELT_GUID[] = L"{F146860D-9565-40CA-8F17-D873B36E504A}";
inline constexpr const wchar_t SPECBLADING_GUID[] = L"{710D84A9-75F6-491F-A7F7-9D54A3B0EFED}";
// Cutting operations.
inline constexpr const wchar_t SHAPEOPERATIONLENGTH_GUID[] = L"{15680617-2136-4070-89CE-E5AE27E17ED3}";
inline constexpr const wchar_t SHAPEOPERATIONCUT_GUID[] = L"{51F9BA4C-0783-430E-8531-B16C0E8495E5}";
inline constexpr const wchar_t JOINTOPERATIONCUT_GUID[] = L"{D03151DD-018D-40D5-BC90-4AD9E0876A19}";
inline constexpr const wchar_t SHAPEOPERATIONANGLECUT_GUID[] = L"{E7AD08A5-8FA1-4479-B4DF-DEBBAD9F58D6}";
// End and edge operations.
inline constexpr const wchar_t GROOVE_GUID[] = L"{8FE1323A-1D90-4E2F-BEE5-1887B762FEB1}";
inline constexpr const wchar_t CHAMFER_GUID[] = L"{DE49C08F-46F4-4367-88D8-11F35D09B75C}";
inline constexpr const wchar_t ROUNDING_GUID[] = L"{232CC8AA-469D-4BDE-A81F-50B5DC9198DA}";
inline constexpr const wchar_t PUNCTURE_GUID[] = L"{22B237A8-6608-4771-AB26-C330FB273754}";
inline constexpr const wchar_t PATCH_GUID[] = L"{E0AF02C6-5330-4133-B732-884787A4F897}";
inline constexpr const wchar_t UNSTITCH_GUID[] = L"{76268198-8A80-4063-9F35-6145EF8A2BB2}";
// Enforcing plates.
inline constexpr const wchar_t STIFFENINGPLATE_GUID[] = L"{EFC6F7FA-BBA4-4DAE-B343-DD650E34F931}";
inline constexpr const wchar_t KNEE_PLATE_GUID[] = L"{87D37D93-C04F-4354-9A8C-262D093B0422}";
inline constexpr const wchar_t BUTT_KNEE_PLATE_GUID[] = L"{F40095C0-1606-4BF0-B444-96228A6010F8}";
// Holes and fastenings.
inline constexpr const wchar_t HOLEGROUP_GUID[] = L"{47AECBD4-E779-4FCF-943C-0BD3EFC357E1}";
inline constexpr const wchar_t FASTENINGELEMENT_GUID[] = L"{508FC6F1-EADA-4E78-8F33-54E92BA3A21F}";
inline constexpr const wchar_t FASTENINGBODY_GUID[] = L"{B3E602AF-6A56-4172-9BAA-7C334FEA19BE}";
// Insulation.
inline constexpr const wchar_t SURFACEINSULATION_GUID[] = L"{B97B471C-F757-404C-97D6-A387B74B7B03}";
inline constexpr const wchar_t BODYINSULATION_GUID[] = L"{A614CFA0-69B0-40F5-A34D-E041F25B3582}";
inline constexpr const wchar_t PROFILEINSULATION_GUID[] = L"{0ADB2A0F-307D-432F-96BE-623BE8E1D4C7}";
// The framework's shape-body sub-object of a body made by the plug-in (its
// length, specific points and end data). Value chosen here.
inline constexpr const wchar_t SHAPEBODY_GUID[] = L"{589CA960-DBFB-4A3D-A941-05B6A2A01A88}";
// A single welded object of the sibling welding library. Value chosen here.
inline constexpr const wchar_t WELDING_SINGLE_OBJ_GUID[] = L"{9FFBC721-BB38-4F59-899D-F19F6EEF4829}";

// ---- edit command ids (type numbers of the objects)

enum FerrolanEditCommand : int {
  EDIT_CMD_SHAPE_CUT = 13,            // cut by planes (the command EDIT_SHAPE_CUT)
  EDIT_CMD_STANDART_SOLUTION = 33,    // an applied standard solution
  EDIT_CMD_LINKAGE = 969,
  EDIT_CMD_ALLOWANCE = 972,
  EDIT_CMD_BUTT_KNEE_PLATE = 974,
  EDIT_CMD_KNEE_PLATE = 975,
  EDIT_CMD_PROFILE_INSULATION = 976,
  EDIT_CMD_BODY_INSULATION = 977,
  EDIT_CMD_SURFACE_INSULATION = 978,
  EDIT_CMD_PATCH = 979,
  EDIT_CMD_SURFACE_PLATE = 980,
  EDIT_CMD_BELT = 981,
  EDIT_CMD_UNSTITCH = 982,
  EDIT_CMD_PUNCTURE = 983,
  EDIT_CMD_FASTENING_ELEMENT = 984,
  EDIT_CMD_ROUNDING = 985,
  EDIT_CMD_SPEC_BLADING = 986,
  EDIT_CMD_HOLE_GROUP = 987,
  EDIT_CMD_STIFFENING_PLATE = 988,
  EDIT_CMD_GROOVE = 989,
  EDIT_CMD_CHAMFER = 990,
  EDIT_CMD_ANGLE_CUT = 991,
  EDIT_CMD_JOINT_CUT = 992,
  EDIT_CMD_PLATE = 993,
  EDIT_CMD_SHAPE_LENGTH = 995,
  EDIT_CMD_METALSTRUCT_BY_POINTS = 996,
  EDIT_CMD_METALSTRUCT_BY_POINT_AND_VECTOR = 997,
  EDIT_CMD_METALSTRUCT_BY_CURVE = 998,
};

// The kind GUID of the objects an edit command id (a type number) re-opens;
// null for an id that re-opens no kind known here.
const wchar_t* KindOfEditCommand(int editCommand);
