#pragma once
// The framework's helpers for the model: bodies of objects, features,
// edges, part transforms, context menus and window redraws. Included by
// ZelkorAppl.h.
#include <cstdint>
#include <string>
#include <vector>

#include "gemkern/MbMatrix3D.h"
#include "zkapi/zkapi.h"

namespace ZelkorAppl {

// The result bodies of an object's feature by result number (empty entries
// where a number has no body); all: also hidden bodies.
std::vector<IBodyPtr> GetResultBodies(const IModelObjectPtr& object, bool all);
// The model-tree node that made an object (the object itself for a node).
IFeaturePtr GetFeatureObject(const IModelObjectPtr& object);
// The body an object is or belongs to (a face's or edge's body, a node's
// first body); empty for other objects.
IBodyPtr GetBodyObj(const IModelObjectPtr& object);
// The operations applied to a node: the nodes of its part whose last build
// changed one of its bodies, in the order of the model tree.
std::vector<IModelObjectPtr> SubFeatureCollection(const IFeaturePtr& feature);
// The node that made a body.
IModelObjectPtr GetObjByBody(const IBodyPtr& body);
// Why a node's last build failed, as its builder gave it (the framework's
// own reason when it gave none); empty for a node that is built.
std::wstring BuildFailureOf(const IModelObjectPtr& object);
// The node that owns a node of the tree: the group of a weld seam; empty for
// a node without an owner.
IModelObjectPtr GetOwnFeatureObject(const IModelObjectPtr& object);
// A node's place in its part's model tree (from 0); -1 for anything that is
// no node of a tree (an axis of the part, an object not added yet).
std::int32_t LtGetObjectTreeIndex(const IAPIObjectPtr& object);
// The kernel's main name of an object: its number in its document (0 for
// none). Saving and opening keep it.
std::uint32_t LtGetMainName(const IAPIObjectPtr& object);
// Whether the node that made an object belongs to the document's work part
// (so that a command of the document may take it).
bool CanEditFeature(const IZelkorDocument3DPtr& document, const IModelObjectPtr& object);
// The part's default object of a host type (o3d_planeXOY, o3d_planeXOZ,
// o3d_planeYOZ, o3d_pointCS, o3d_axisOX, o3d_axisOY, o3d_axisOZ). This host's
// parts have the three axes; they have no default planes or origin object.
IModelObjectPtr GetDefaultObject(const IPartPtr& part, zkObj3dTypeEnum type);
// The body a picked object stands for as a whole: a body itself, or the body
// of the node that made it; empty for a face, an edge or anything else.
IBodyPtr GetPickedBody(const IModelObjectPtr& object);
// The parts a picked object stands for: a body itself, or each visible body
// of the node that made it (a plate that came out in pieces is a part a
// piece); none for a face, an edge or anything else.
std::vector<IBodyPtr> GetPickedBodies(const IModelObjectPtr& object);
// Whether the faces meeting at an edge join without a crease.
bool isSmoothMathEdge(const IModelObjectPtr& edge);
// The matrix from the coordinates of one part into another's, through the
// placements of the parts of an assembly (identity within one part). False
// without both parts.
bool GetMatrixFromTo(const IZelkorDocument3DPtr& document, const IPartPtr& from, const IPartPtr& to,
                     MbMatrix3D& matrix);
// The parts placed in a part (an assembly's top part), in order.
std::vector<IPartPtr> GetPartCollectionEx(const IPartPtr& part);
// A 3D part document with a work part to build in.
bool CheckDoc(const IZelkorDocument3DPtr& document);
// A context menu made of a library's menu registration: the command ids
// registered after the menu's own id (their names start with "CM_"), with
// their texts. Empty when the library registered no such menu.
IMenuPtr CreateMenu(int menuId, const std::wstring& libName, void* resModule);
// Redraws the document's window now.
void RefreshWindow(const IZelkorDocument3DPtr& document);

}  // namespace ZelkorAppl
