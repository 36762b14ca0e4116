#pragma once
// Weld seams of the host. A seam is a designation object (host type 607)
// that welds two bodies along a line: its record keeps the line (as a
// construction curve keeps its own: a line, an arc or a polyline), the two
// bodies it joins and the leg of the weld; its one body is a round bead of
// the leg's diameter along the line. A seam group is a composite designation
// (host type 611): it groups seams and has no body. Taking a group out of
// its part takes its seams with it.
#include <string>
#include <vector>

#include "zkapi/macro.h"
#include "zkapi/zkapi.h"

namespace zkapi {

inline constexpr const wchar_t kWeldSeamKind[] = L"{6B1C2A40-5D37-4E8A-9F10-3A7C0D5E2B07}";
inline constexpr const wchar_t kSeamGroupKind[] = L"{6B1C2A40-5D37-4E8A-9F10-3A7C0D5E2B08}";

// The leg of a new seam (mm), and the largest a record may hold.
inline constexpr double kSeamLeg = 6.0;
inline constexpr double kMaxSeamLeg = 100.0;

// A new seam of the part (not yet in its tree) along an edge of a body,
// welding that body to the body of the other object (a body, or a face, an
// edge or a node of the tree standing for its first body). Empty, with a
// reason, when the first object is no edge of a body, the other stands for
// no body, both are one body, or the edge has no curve.
SmartPtr<IUserObject3D> CreateSeamObject(IPart& part, const SmartPtr<IModelObject>& edge,
                                         const SmartPtr<IModelObject>& other, std::string* error = nullptr);

// A new group of the part (not yet in its tree) holding the seams, in order.
// Empty, with a reason, for no seams or an object that is no seam of the
// part's tree.
SmartPtr<IUserObject3D> CreateSeamGroup(IPart& part, const std::vector<SmartPtr<IModelObject>>& seams,
                                        std::string* error = nullptr);

bool IsSeamObject(const SmartPtr<IModelObject>& object);
bool IsSeamGroup(const SmartPtr<IModelObject>& object);
// The seams a group holds that are in its part's tree, in the group's order
// (empty for anything but a group).
std::vector<SmartPtr<IModelObject>> SeamsOfGroup(const SmartPtr<IModelObject>& group);
// The group of the part's tree that holds the seam; empty when none does.
SmartPtr<IModelObject> GroupOfSeam(const SmartPtr<IModelObject>& seam);

}  // namespace zkapi
