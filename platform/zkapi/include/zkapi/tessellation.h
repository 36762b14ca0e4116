#pragma once
// What a tessellation object of the host draws beside its triangles: the
// lines of the edges of what it shows, and how its faces take the light.
// The host's tessellation objects answer it (query it from the
// IExternalTessellationObject the manager made).
#include <cstdint>
#include <vector>

#include "zkapi/model.h"

namespace zkapi {

class IExternalTessellationLook : public virtual IZelkorAPIObject {
public:
  // Lines: points (three floats a point) and segments (two point indices a
  // segment). Replaces the lines given before.
  virtual void SetPolylines(const std::vector<float>& points, const std::vector<std::int32_t>& segments) = 0;
  // The faces' colour and the host's six optical coefficients.
  virtual void SetAppearance(COLORREF color, const OpticalCoefficients& optical) = 0;
};

}  // namespace zkapi

using IExternalTessellationLookPtr = zkapi::SmartPtr<zkapi::IExternalTessellationLook>;
