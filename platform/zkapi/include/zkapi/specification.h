#pragma once
// The host's specification objects: the rows of the bill of materials. Each
// is a user object without body (type number 0: the host re-opens none) that
// stands for one model object, named by the first reference under "source".
// It goes with that object: taking the object out of its part takes it out
// too, and undo takes both back together. A document opened with one that
// stands for a missing object drops it (HostDocument3D::
// DropUnfoundSpecificationObjects).
#include <cstdint>

#include "zkapi/zkapi.h"

namespace zkapi {

inline constexpr const wchar_t kSpecificationObjectKind[] = L"{3C5E8D21-7A40-4B6E-9F1D-2E8B5C7A9D03}";
inline constexpr const wchar_t kSpecificationSourceKey[] = L"source";

bool IsSpecificationObject(const IUserParameters& record);
// The number of the model object a specification object's record stands for;
// 0 when it names none.
std::uint32_t SpecificationSource(const IUserParameters& record);

}  // namespace zkapi
