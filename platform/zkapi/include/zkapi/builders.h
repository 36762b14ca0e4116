#pragma once
// Builders: how the host makes the geometry of a user object. One builder per
// object kind (GUID, compared ignoring case) reads the object's parameter
// record and makes its result bodies; an operation's builder changes the
// bodies of the objects it refers to. A part builds its tree in creation
// order, so those bodies are built before the operation that changes them.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gemkern/MbCube.h"
#include "gemkern/MbMatrix3D.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/MbSolid.h"
#include "gemkern/SPtr.h"
#include "zkapi/zkapi.h"

namespace zkapi {

// A surface an operation cut a body along. The faces of the body that lie on
// the plane (XY of the placement) with their outward normal along its Z are
// faces the operation made; a bounded surface counts only faces whose middle
// lies in its box (a face of another body the operation cut against). With a
// radius the surface is the circular cylinder of that radius about the
// placement's Z axis (a drilled hole's wall), whichever way its faces look.
struct OperationSurface {
  MbPlacement3D plane;
  bool bounded = false;
  MbCube box;
  double radius = 0.0;
};

// The faces of an operation on one body: the operation and the indices of
// the body's faces it made (faces of the body's present solid).
struct OperationFaces {
  ObjectRef operation;
  std::vector<int> faces;
};

class IBuildContext;

// The cut of CutBodySolid made at once: the body less the tools in one
// boolean, or false with the failure and the kernel's reason as the error.
bool CutBodySolidNow(IBuildContext& context, const SmartPtr<IBody>& body, const std::vector<SPtr<MbSolid>>& tools,
                     const std::wstring& failure);

class IBuildContext {
public:
  virtual SmartPtr<IZelkorDocument3D> GetDocument() = 0;
  virtual SmartPtr<IPart> GetPart() = 0;
  virtual SmartPtr<IUserObject3D> GetObject() = 0;
  virtual SmartPtr<IUserParameters> GetParameters() = 0;
  // An object the record refers to (built already when it comes earlier).
  virtual SmartPtr<IModelObject> Resolve(const ObjectRef& ref) = 0;
  // Adds (or replaces) the object's result body of that number.
  virtual SmartPtr<IBody> AddResultBody(std::uint32_t number, SPtr<MbSolid> solid) = 0;
  virtual SPtr<MbSolid> GetBodySolid(const SmartPtr<IBody>& body) = 0;
  // Gives a body new geometry (an operation on an earlier object's body).
  virtual bool SetBodySolid(const SmartPtr<IBody>& body, SPtr<MbSolid> solid) = 0;
  // Notes the surfaces along which the operation built now cut the body
  // (after SetBodySolid): the host then knows the faces the operation made,
  // through later operations too (OperationFacesOfBody).
  virtual void NoteOperationSurfaces(const SmartPtr<IBody>& body, const std::vector<OperationSurface>& surfaces) {
    (void)body, (void)surfaces;
  }
  // Cuts the tools out of the body in one boolean (an operation that only
  // takes material away: holes). The host may make the cut later, together
  // with the cuts of the operations after it on the same body, in one boolean
  // when the body is next read: the result is the body less the tools of
  // each. A cut that fails fails the operation, with `failure` and the
  // kernel's reason as its error, and leaves the body as it was before it.
  virtual bool CutBodySolid(const SmartPtr<IBody>& body, const std::vector<SPtr<MbSolid>>& tools,
                            const std::wstring& failure) {
    return CutBodySolidNow(*this, body, tools, failure);
  }
  // A solid that holds the body's: its solid before the cuts still to be
  // made. Tools sized to reach through it reach through the body; only for
  // that (a build that needs the body's shape reads GetBodySolid).
  virtual SPtr<MbSolid> GetBodyUncutSolid(const SmartPtr<IBody>& body) { return GetBodySolid(body); }
  // Why the build failed (kept with the object, reported by the host).
  virtual void SetError(const std::wstring& text) = 0;
  // Whether the build is a preview of a command (shown for a moment and made
  // again when the object is kept): it may skip the full checks of a result.
  virtual bool IsPreview() const { return false; }

protected:
  ~IBuildContext() = default;
};

// False (with SetError) when the object cannot be built; the object then has
// no bodies and counts as invalid.
using ObjectBuilder = std::function<bool(IBuildContext& context)>;

// The builder table. Registering a kind again replaces its builder.
void RegisterObjectBuilder(const std::wstring& guid, ObjectBuilder builder);
bool UnregisterObjectBuilder(const std::wstring& guid);
ObjectBuilder FindObjectBuilder(const std::wstring& guid);

// How a kind's record follows its object moved in space by a matrix: every
// point, direction and placement the record keeps is carried. One per kind,
// registered beside its builder; registering again replaces it.
using RecordTransformer = std::function<void(IUserParameters& record, const MbMatrix3D& matrix)>;
void RegisterRecordTransformer(const std::wstring& guid, RecordTransformer transformer);
// False, the record unchanged, for a kind that has no transformer.
bool TransformRecord(IUserParameters& record, const MbMatrix3D& matrix);
// Gives every reference a record holds the object number the map gives for
// its own (references to nothing stay so); the data kept under RefKey keys
// follows its reference (CarryRefKeyedData).
void RemapRecordReferences(IUserParameters& record, const std::function<std::uint32_t(std::uint32_t)>& map);
// The key under which a record keeps data of one body it refers to: the
// prefix (ending in ':') then "OBJECT/BODY". A kind keeping data per
// reference keys it so, and the data follows the reference wherever objects
// are renumbered (a placement in an assembly, a copy, a solution's insertion).
std::wstring RefKey(const std::wstring& prefix, const ObjectRef& ref);
// For each pair (a reference as it was, the same reference now) the data kept
// under a RefKey key of the first is kept under that of the second instead,
// or dropped when the second refers to nothing; a reference now in two
// places keeps its data in both. Data of references in no pair stays as it is.
void CarryRefKeyedData(IUserParameters& record, const std::vector<std::pair<ObjectRef, ObjectRef>>& moved);

// The solid of a body (empty for a body without geometry).
SPtr<MbSolid> GetBodySolid(const SmartPtr<IBody>& body);
// A box holding the body's solid, read without making the cuts the host
// still holds back to make in one boolean (they only take steel away, so
// the box of the solid before them holds the body): a look at whether the
// body is near something costs no boolean. Empty for a body without
// geometry.
MbCube GetBodyBox(const SmartPtr<IBody>& body);
// The solid the body had before the operation (an object number) changed it
// in the last build of the model; the present solid when it did not change
// it. A command re-editing an operation shows its preview on that solid.
SPtr<MbSolid> GetBodySolidBefore(const SmartPtr<IBody>& body, std::uint32_t operation);
// The solid of a body as an object saw it when it was built: before the
// first object from it on in the tree (itself too) that changed the body.
// The faces a record refers to are numbered on that solid (a plate laid on
// a column's flange before holes drilled the column, a hole group on the
// body it drills as it was before it). The present solid when no such
// object changed the body, or when the object is not in the body's part.
SPtr<MbSolid> GetBodySolidSeenBy(const SmartPtr<IBody>& body, const SmartPtr<IModelObject>& object);
// An edge of a solid as a body numbers its edges: each met once, from the
// first face (in the solid's order) whose loops hold it. It runs from begin
// through middle (half way along its curve) to end; a closed one (a
// circle) begins and ends at one vertex.
struct SolidEdge {
  int facePlus = -1;   // the face it was met from
  int faceMinus = -1;  // the face on its other side, -1 for none
  bool smooth = false;  // the two faces join without a crease
  bool closed = false;
  MbCartPoint3D begin, middle, end;
};
std::vector<SolidEdge> EdgesOfSolid(const MbSolid& solid);
// The solid's vertices as a body numbers them: the ends of its edges, in
// the order the edges first meet them (points closer than a micrometre are
// one vertex). A record's edges and vertices are numbered so on the solid
// its object saw (GetBodySolidSeenBy).
std::vector<MbCartPoint3D> VerticesOfSolid(const MbSolid& solid);
// The objects whose last build changed the body's object, in tree order:
// those placed before `operation` (an object number), or all of them when
// that object is not in the tree. None for a body whose object is not in
// its part's tree (a copy being made).
std::vector<SmartPtr<IUserObject3D>> OperationsOnBody(const SmartPtr<IBody>& body, std::uint32_t operation);

// The indices of the solid's faces lying on the surfaces.
std::vector<int> FacesOnSurfaces(const MbSolid& solid, const std::vector<OperationSurface>& surfaces);
// The faces the operations made on the body, operation by operation in the
// order they were built; only operations with faces left are listed.
std::vector<OperationFaces> OperationFacesOfBody(const SmartPtr<IBody>& body);

}  // namespace zkapi
