#pragma once
// Bridge between the kernel's value types and OpenCASCADE. Internal to
// gemkern: nothing outside src/ includes this header or any OpenCASCADE one.

#include <gemkern/MbMatrix3D.h>
#include <gemkern/MbPlacement3D.h>

#include <Standard_Failure.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Dir.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>
#include <gp_Pln.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>
#include <exception>
#include <string>
#include <utility>

namespace gemkern::occt {

// Takes OpenCASCADE's console printers away once per process; every entry
// point that calls OpenCASCADE runs this first.
void Prepare();

inline gp_Pnt ToGp(const MbCartPoint3D& p) { return {p.x, p.y, p.z}; }
inline gp_Vec ToGp(const MbVector3D& v) { return {v.x, v.y, v.z}; }
inline MbCartPoint3D FromGp(const gp_Pnt& p) { return {p.X(), p.Y(), p.Z()}; }
inline MbVector3D FromGp(const gp_Vec& v) { return {v.X(), v.Y(), v.Z()}; }
inline MbVector3D FromGp(const gp_Dir& d) { return {d.X(), d.Y(), d.Z()}; }

// The placement as an OpenCASCADE coordinate system, left-handed ones
// included. The placement must not be degenerate.
gp_Ax3 ToGp(const MbPlacement3D& place);
MbPlacement3D FromGp(const gp_Ax3& ax);

// A matrix whose linear part is a rotation or mirror times a uniform scale,
// with any translation; false for other matrices (uneven scale, shear).
bool ToTrsf(const MbMatrix3D& matrix, gp_Trsf& trsf);
// Any non-singular affine matrix.
gp_GTrsf ToGTrsf(const MbMatrix3D& matrix);

inline bool IsFinite(const MbVector3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(const MbCartPoint3D& p) { return IsFinite(p.AsVector()); }

// Finite, orthonormal axes and a finite origin: a placement OpenCASCADE can take.
inline bool IsUsable(const MbPlacement3D& place) {
  return IsFinite(place.GetOrigin()) && IsFinite(place.GetAxisX()) && IsFinite(place.GetAxisY()) &&
         IsFinite(place.GetAxisZ()) && !place.IsDegenerate();
}

inline void SetError(std::string* error, std::string message) {
  if (error)
    *error = std::move(message);
}

// Runs an OpenCASCADE operation so that no exception leaves the kernel: a
// failure becomes the message "<what>: <reason>" and the fallback result.
// The library's own texts name its classes and routines, which tell a user
// nothing ("NCollection_Array1::Create"): every such failure is told alike.
template <class Result, class F>
Result Guarded(std::string* error, const char* what, Result fallback, F&& operation) {
  try {
    Prepare();
    return operation();
  } catch (...) {
    SetError(error, std::string(what) + ": the geometry kernel cannot make it from these inputs");
  }
  return fallback;
}

// The normal of the plane's parameters (dU x dV), which a face's orientation
// turns outward or not.
inline gp_Dir SurfaceNormal(const gp_Pln& plane) {
  return plane.Position().XDirection().Crossed(plane.Position().YDirection());
}

inline gp_Dir OutwardNormal(const TopoDS_Face& face, const gp_Pln& plane) {
  const gp_Dir normal = SurfaceNormal(plane);
  return face.Orientation() == TopAbs_REVERSED ? normal.Reversed() : normal;
}

} // namespace gemkern::occt
