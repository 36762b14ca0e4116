#pragma once
// Helpers shared by the plane curves (not part of the kernel's interface).

#include <gemkern/MbCurve.h>

#include <functional>

namespace gemkern_detail {

// Gauss-Legendre integral of f over [a, b] split into 'spans' equal parts.
double Integrate(const std::function<double(double)>& f, double a, double b, int spans);

// Appends p unless it equals the last point of the list.
void AppendPoint(std::vector<MbCartPoint>& points, const MbCartPoint& p);

// A usable sag: non-positive or non-finite values become a small default.
double UsableSag(double sag);

// The forward piece of a curve from t1 to t2 (see MbCurve::Trimmed) built by
// 'forward'; a negative sense takes the forward piece from t2 to t1 and
// reverses it.
SPtr<MbCurve> TrimmedBySense(double t1, double t2, int sense,
                             const std::function<SPtr<MbCurve>(double, double)>& forward);

// Parameters t1 < t2 of the forward piece of a curve over [tMin, tMax]: a
// closed curve wraps t2 past t1 (equal values give one full period), an open
// one clamps both and needs t1 < t2. False when there is no piece.
bool ForwardRange(double tMin, double tMax, bool closed, double& t1, double& t2);

} // namespace gemkern_detail
