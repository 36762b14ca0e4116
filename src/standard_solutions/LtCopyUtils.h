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

// Where a flat face lies: its placement with the origin at the middle of its
// outer loop's box and Z its outward normal; none for anything else.
std::optional<MbPlacement3D> FacePlacement(const IModelObjectPtr& face);

// The references of a record that name nothing in the part, or a face that
// no longer lies as recorded: a reference whose record in refData (found by
// name) holds a flat face's placement, and the element it names now is no
// flat face of that normal (carried by the matrix).
std::vector<MbName> GetBrokenReferences(const IPartPtr& part, const IUserParameters& record,
                                        const std::vector<BaseReferenceDataPtr>& refData, const MbMatrix3D& matrix);

// Gives every reference of the record named as ref the candidate that fits
// ref best: of ref's kind, its normal (a face) along the recorded one, and of
// those the one whose middle lies where the recorded one lay within the
// owner's box. The recorded placement is carried into the model by `from`;
// it and the candidates are compared in the owner's coordinates (`into`),
// where `box` is the owner's box. False, the record unchanged, when no
// candidate fits.
bool FindSuitableRef(IUserParameters& record, const std::vector<IAPIObjectPtr>& candidates,
                     const BaseReferenceData& ref, const MbMatrix3D& from, const MbMatrix3D& into,
                     const MbCube& box);

// The box of a body's faces in other coordinates (carried by the matrix).
MbCube BoxOfBody(const IBodyPtr& body, const MbMatrix3D& into);

}  // namespace LtCopyUtils
