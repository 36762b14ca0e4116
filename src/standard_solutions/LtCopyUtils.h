#pragma once
// Re-linking the references of an object copied into another part: the
// elements of a body that may stand for a lost reference, and the choice of
// the one that fits it.
#include <optional>
#include <vector>

#include "gemkern/MbCube.h"
#include "gemkern/MbMatrix3D.h"
#include "gemkern/MbPlacement3D.h"
#include "standard_solutions/StandartSolutionRecords.h"

namespace LtCopyUtils {

// The kernel name of a reference: the object it names (its main name), then
// its body, face and edge numbers.
MbName NameOfReference(const zkapi::ObjectRef& ref);
zkapi::ObjectRef ReferenceOfName(const MbName& name);

// The surface of a face: a plane, a circular cylinder, any other.
enum SurfaceKind { sk_none = 0, sk_plane = 1, sk_cylinder = 2, sk_other = 3 };

// Where an element of a body lies, as a lost reference to it is matched.
// The origin is the element's middle: a face's (the middle of its outer
// loop's box), an edge's (the middle of its curve), a vertex's point. Z is
// its direction: a flat face's outward normal, a cylinder's axis, another
// curved face's normal at its middle, an edge's run from its begin to its
// end (for a closed edge, from its begin to its middle); a vertex has none.
struct ElementPlace {
  PluginRefType kind = prt_unknown;
  SurfaceKind surface = sk_none;
  MbPlacement3D place;
};
std::optional<ElementPlace> PlaceOfElement(const IModelObjectPtr& element);
// Where the element a reference of the object's record names lies as the
// object saw it when it was built: a face, an edge or a vertex is numbered
// on its body as it stood then, before the objects after it in the tree
// drilled or cut it (whose elements are numbered otherwise).
std::optional<ElementPlace> PlaceOfReference(const IModelObjectPtr& object, const zkapi::ObjectRef& ref);

// The references of a record that name nothing in the part, or an element
// whose record in refData (found by name) holds where it lay: a face now on
// another kind of surface or facing another way (carried by the matrix),
// and any edge or vertex, whose numbers differ from one section to another
// even where the faces' agree, so that only its place tells it.
std::vector<MbName> GetBrokenReferences(const IPartPtr& part, const IUserParameters& record,
                                        const std::vector<BaseReferenceDataPtr>& refData, const MbMatrix3D& matrix);

// Gives every reference of the record named as ref the candidate that fits
// ref best: of ref's kind (a face of its surface's kind), facing or running
// the recorded way (a face's normal or axis, an edge's direction; an axis or
// an edge either way), and of those the one whose middle lies where the
// recorded one lay within the owner's box. The recorded placement is carried
// into the model by `from`; it and the candidates are compared in the
// owner's coordinates (`into`), where `box` is the owner's box. False, the
// record unchanged, when no candidate fits.
bool FindSuitableRef(IUserParameters& record, const std::vector<IAPIObjectPtr>& candidates,
                     const BaseReferenceData& ref, const MbMatrix3D& from, const MbMatrix3D& into,
                     const MbCube& box);

// The box of a body's faces in other coordinates (carried by the matrix).
MbCube BoxOfBody(const IBodyPtr& body, const MbMatrix3D& into);

}  // namespace LtCopyUtils
