#pragma once
// The host's specification objects: the rows of the bill of materials. Each
// is a user object without body (type number 0: the host re-opens none) that
// stands for one model object, named by the first reference under "source".
// It goes with that object: taking the object out of its part takes it out
// too, and undo takes both back together. A document opened with one that
// stands for a missing object drops it (HostDocument3D::
// DropUnfoundSpecificationObjects).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "zkapi/zkapi.h"

namespace zkapi {

inline constexpr const wchar_t kSpecificationObjectKind[] = L"{3C5E8D21-7A40-4B6E-9F1D-2E8B5C7A9D03}";
inline constexpr const wchar_t kSpecificationSourceKey[] = L"source";

bool IsSpecificationObject(const IUserParameters& record);
// The number of the model object a specification object's record stands for;
// 0 when it names none.
std::uint32_t SpecificationSource(const IUserParameters& record);
// The object and body it stands for (object 0 when it names none).
ObjectRef SpecificationSourceRef(const IUserParameters& record);

// Brings a specification object up to date with the body it stands for. The
// host calls it, once a build of the model is over, for each specification
// object whose object was built again (a section changed, an operation
// added); the framework's bill of materials sets it. None: rows stay as they
// were written.
using SpecificationRefresher = std::function<void(const SmartPtr<IUserObject3D>& row, const SmartPtr<IBody>& body)>;
void SetSpecificationRefresher(SpecificationRefresher refresher);
const SpecificationRefresher& GetSpecificationRefresher();
// Takes the specification objects of a model object that could not be built
// (a fastening whose bolt, washer and nut rows all go): the host calls it,
// once a build of the model is over, once for each such object with all its
// rows, so that the user is told once per object. The framework's bill of
// materials sets it. None: such rows stay as they were written.
using SpecificationDropper =
    std::function<void(const SmartPtr<IModelObject>& object, const std::vector<SmartPtr<IUserObject3D>>& rows)>;
void SetSpecificationDropper(SpecificationDropper dropper);
const SpecificationDropper& GetSpecificationDropper();
// Brings the specification objects that stand for the object up to date
// now, as a build of it would: for what the object is given once it is built
// (its material and density for the mass calculation). Nothing while the
// document's rows do not follow their objects (a document being opened).
void RefreshSpecificationObjectsOf(const SmartPtr<IModelObject>& object);

// The values a specification object gives the bill of materials.
inline constexpr const wchar_t kSpecificationQuantityKey[] = L"quantity";
inline constexpr const wchar_t kSpecificationLengthKey[] = L"length";
inline constexpr const wchar_t kSpecificationMassKey[] = L"mass";
// The number of the user length property the row reads (0: none), kept as a
// double.
inline constexpr const wchar_t kSpecificationLengthPropertyKey[] = L"lengthProperty";
// The pieces one object stands for, its length (mm) and its mass (kg) lie
// within these bounds. No part the model holds weighs more than its whole
// extent (8 x 10^21 mm3) of the densest material a member takes (100 g/cm3):
// the bill writes the row of any part, and a document takes it back.
inline constexpr std::int32_t kSpecificationMaxQuantity = 1000000;
inline constexpr double kSpecificationMaxLength = 1.0e7;
inline constexpr double kSpecificationMaxMass = 8.0e17;
// A property's number is a whole number a double holds exactly.
inline constexpr std::int64_t kSpecificationMaxPropertyNumber = std::int64_t{1} << 53;
// A value of a specification object that the bill of materials cannot take:
// its key, the value as stored and what it must be.
struct SpecificationValueFault {
  std::wstring key;
  std::wstring stored;
  std::wstring wanted;
};
// The length property a row reads: the stored number when it is one (0 when
// the record holds none or a damaged one, which the open drops).
std::int64_t SpecificationLengthProperty(const IUserParameters& record);
// The first such value of the record; none when its values are sound (a
// value it does not hold is sound: the row reads its default).
std::optional<SpecificationValueFault> FindSpecificationValueFault(const IUserParameters& record);

}  // namespace zkapi
