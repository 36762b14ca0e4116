#pragma once
// The shape a specification object keeps of its body's solid.

namespace zkapi {

// What tells the row's part from another of the same mass: its face count,
// volume, the three invariants of its inertia tensor and its hand (-1, 0 or
// 1; a row kept before the hand was has five numbers); none for a row
// without a solid. A document holding another is dropped as it opens
// (FindSpecificationValueFault).
inline constexpr const wchar_t kSpecificationShapeKey[] = L"shape";

}  // namespace zkapi
