#pragma once
// The framework's enumerations of commands, points controls and references.
#include <cstdint>

// Which specific points a points control shows.
enum WhatPointIsVisible : std::int32_t {
  pv_eight_external_with_centre = 1,
  pv_weight_centre_only = 2,
  pv_eight_external_with_weight_centre = 3,
};

// The end of a profile (or the reference point) a points control shows.
enum ConstructionRelativePos : std::int32_t {
  crp_buttBegin = 1,
  crp_buttEnd = 2,
  crp_referencePoint = 3,
};

enum ReferenceType : std::int32_t { rt_base = 0, rt_specificPoint = 1 };

enum UnstitchState : std::int32_t { uss_undef = 0, uss_plate = 1, uss_borders = 2 };

// Take-object sub-processes of the host (their result comes back through the
// command's CreateTakeObject).
enum ProcessTypeEnum : std::int32_t {
  prCPlaneOffset = 20034,
  prCAxis2Points = 20043,
  prPoint3D = 20103,
};
