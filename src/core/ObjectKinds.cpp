#include "core/ObjectKinds.h"

#include <algorithm>
#include <iterator>

#include "mardune/Lofting.h"
#include "zkapi/macro.h"

namespace {

struct EditKind {
  int editCommand;
  const wchar_t* kind;
};

constexpr EditKind kEditKinds[] = {
    {EDIT_CMD_SHAPE_CUT, SHAPEOPERATIONCUT_GUID},
    {EDIT_CMD_BUTT_KNEE_PLATE, BUTT_KNEE_PLATE_GUID},
    {EDIT_CMD_KNEE_PLATE, KNEE_PLATE_GUID},
    {EDIT_CMD_PROFILE_INSULATION, PROFILEINSULATION_GUID},
    {EDIT_CMD_BODY_INSULATION, BODYINSULATION_GUID},
    {EDIT_CMD_SURFACE_INSULATION, SURFACEINSULATION_GUID},
    {EDIT_CMD_PATCH, PATCH_GUID},
    {EDIT_CMD_SURFACE_PLATE, SURFACEPLATE_GUID},
    {EDIT_CMD_BELT, BELT_GUID},
    {EDIT_CMD_UNSTITCH, UNSTITCH_GUID},
    {EDIT_CMD_PUNCTURE, PUNCTURE_GUID},
    {EDIT_CMD_FASTENING_ELEMENT, FASTENINGELEMENT_GUID},
    {EDIT_CMD_ROUNDING, ROUNDING_GUID},
    {EDIT_CMD_SPEC_BLADING, SPECBLADING_GUID},
    {EDIT_CMD_HOLE_GROUP, HOLEGROUP_GUID},
    {EDIT_CMD_STIFFENING_PLATE, STIFFENINGPLATE_GUID},
    {EDIT_CMD_GROOVE, GROOVE_GUID},
    {EDIT_CMD_CHAMFER, CHAMFER_GUID},
    {EDIT_CMD_ANGLE_CUT, SHAPEOPERATIONANGLECUT_GUID},
    {EDIT_CMD_JOINT_CUT, JOINTOPERATIONCUT_GUID},
    {EDIT_CMD_PLATE, PLATESTRUCT_GUID},
    {EDIT_CMD_SHAPE_LENGTH, SHAPEOPERATIONLENGTH_GUID},
    {EDIT_CMD_METALSTRUCT_BY_POINTS, METALSTRUCT_GUID},
    {EDIT_CMD_METALSTRUCT_BY_POINT_AND_VECTOR, METALSTRUCT_GUID},
    {EDIT_CMD_METALSTRUCT_BY_CURVE, METALSTRUCT_GUID},
    // Production output: the framework's linkage and allowance objects.
    {EDIT_CMD_LINKAGE, LINKAGE_GUID},
    {EDIT_CMD_ALLOWANCE, ALLOWANCE_GUID},
    // An applied standard solution: the host's macro that groups its objects.
    {EDIT_CMD_STANDART_SOLUTION, zkapi::kMacroObjectKind},
};

}  // namespace

const wchar_t* KindOfEditCommand(int editCommand) {
  const auto it = std::find_if(std::begin(kEditKinds), std::end(kEditKinds),
                               [editCommand](const EditKind& row) { return row.editCommand == editCommand; });
  return it == std::end(kEditKinds) ? nullptr : it->kind;
}
