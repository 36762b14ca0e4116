#pragma once
// The host's parameter interfaces of a flat plate (a user object of kind
// kPlateStructKind). As with profiles, the parameter object of a plate is a
// view over its parameter record: setters write the record, getters read it,
// and the geometric answers (frame, contour, specific points, the faces the
// NC export reads) are worked out from the record the way the plate's
// builder does it (mardune/PlateBuilder.h; docs/geometry.md, "Plates").
//
// One object answers all of these interfaces and the section, shape and
// specification interfaces of MetalStructParam.h; the sub-interface getters
// hand out the same object (or a view of one section source).
#include <cstdint>
#include <optional>
#include <vector>

#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbPlacement3D.h"
#include "mardune/MetalStructParam.h"

namespace mardune {
// The kind GUID of a flat plate.
inline constexpr const wchar_t* kPlateStructKind = L"{F28B753C-47CD-4F82-902B-966C8723791B}";
}  // namespace mardune

// Where a plate lies when it is placed by a point on a surface: a point (a
// clicked one, or a point object), the plane the plate lies in, and two
// further planar objects with offsets. References name the objects picked;
// the point and the plane are also kept as coordinates, so that the plate is
// built from its record alone.
class IPointOnSurfaceParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual bool GetPointIsSet() const = 0;
  virtual void SetPointIsSet(bool set) = 0;
  virtual MbCartPoint3D GetPoint() const = 0;
  virtual void SetPoint(const MbCartPoint3D& point) = 0;
  // The point object (or body of another profile or plate) the point was
  // taken from; an empty reference for none.
  virtual zkapi::ObjectRef GetReferencePoint() const = 0;
  virtual void SetReferencePoint(const zkapi::ObjectRef& ref) = 0;
  // The plane object and the plane it gave (origin, Z its normal).
  virtual zkapi::ObjectRef GetPlane() const = 0;
  virtual std::optional<MbPlacement3D> GetPlanePlacement() const = 0;
  virtual void SetPlane(const zkapi::ObjectRef& ref, const std::optional<MbPlacement3D>& plane) = 0;
  // Planar objects 1 and 2 (index 0 and 1), the planes they gave, and the
  // point's offsets from them: its distances in the plate's plane from the
  // lines where the planar objects meet that plane. Setting the point, the
  // plane or a planar object measures the offsets again; a typed offset
  // moves a clicked point on a picked plane (docs/geometry.md, "Plates"),
  // and gives way to the measured distance where it cannot.
  virtual zkapi::ObjectRef GetPlanarObject(int index) const = 0;
  virtual void SetPlanarObject(int index, const zkapi::ObjectRef& ref, const std::optional<MbPlacement3D>& plane) = 0;
  virtual double GetOffset(int index) const = 0;
  virtual void SetOffset(int index, double offset) = 0;
  // Where the plate stands while its point is asked for: the point under
  // the cursor, which the plate follows until a point is set (setting one
  // forgets it); none: at the origin again.
  virtual void SetCursorPoint(const std::optional<MbCartPoint3D>& point) = 0;
  // Forgets the point, its reference, the plane and both planar objects.
  virtual void Clear() = 0;
};

// The sketch that bounds a plate. Its plane and closed loops are kept with
// the plate when the sketch is set; the offsets move the loops along the
// sketch plane's X (first) and Y (second).
class IUserSketchParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual bool IsSketchSpecified() const = 0;
  virtual zkapi::ObjectRef GetSketch() const = 0;
  // Sets (a sketch object) or clears (none) the sketch; the sketch's plane is
  // read from the object.
  virtual void SetSketch(const IModelObjectPtr& sketch) = 0;
  virtual double GetSketchOffset(int index) const = 0;
  virtual void SetSketchOffset(int index, double offset) = 0;
};

class IPlateObject3DParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual double GetThickness() const = 0;
  virtual void SetThickness(double thickness) = 0;
  virtual double GetWidth() const = 0;
  virtual void SetWidth(double width) = 0;
  virtual double GetLength() const = 0;
  virtual void SetLength(double length) = 0;
  virtual PlateThickDirection GetThickDir() const = 0;
  virtual void SetThickDir(PlateThickDirection direction) = 0;
  // Degrees about the plate's normal.
  virtual double GetAngle() const = 0;
  virtual void SetAngle(double degrees) = 0;
  virtual AssortmentType GetAssortmentType() const = 0;
  virtual void SetAssortmentType(AssortmentType type) = 0;
  // The main direction is the plate's normal, the secondary one its length
  // direction (both in the object's coordinates) while no plane is set.
  virtual MbVector3D GetMainDirection() const = 0;
  virtual MbVector3D GetSecondaryDirection() const = 0;
  virtual void SetDirections(const MbVector3D& main, const MbVector3D& secondary) = 0;
  virtual bool GetIsWeightCentre() const = 0;
  virtual void SetIsWeightCentre(bool weightCentre) = 0;
  virtual bool GetBuildAsASingleBody() const = 0;
  virtual void SetBuildAsASingleBody(bool single) = 0;

  // Borders: the objects and two flags per border, kept in step.
  virtual std::vector<zkapi::ObjectRef> GetBorderObjects() const = 0;
  virtual void SetBorderObjects(const std::vector<zkapi::ObjectRef>& objects) = 0;
  virtual std::vector<bool> GetTightFits() const = 0;
  virtual void SetTightFits(const std::vector<bool>& flags) = 0;
  virtual std::vector<bool> GetInfiniteBorders() const = 0;
  virtual void SetInfiniteBorders(const std::vector<bool>& flags) = 0;

  // The plate's frame: origin on the plate, Z its normal, X along its length
  // (the sketch's plane for a plate bounded by a sketch).
  virtual MbPlacement3D GetPlacement() const = 0;
  // Contour and thickness give a plate.
  virtual bool IsGeometryDefined() const = 0;

  virtual zkapi::SmartPtr<ISpecificPoints3DParam> GetSpecificPointsParam() = 0;
  virtual zkapi::SmartPtr<ISpcSynchronizeParam> GetSpcSynchronizeParam() = 0;
  virtual zkapi::SmartPtr<IShapeQuorrelParam> GetQuorrelParam() = 0;
  virtual zkapi::SmartPtr<IShapeTarsaParam> GetTarsaParam() = 0;
  virtual zkapi::SmartPtr<IImportAssortmentParam> GetImportParam() = 0;
  virtual zkapi::SmartPtr<IPointOnSurfaceParam> GetPointOnSurfaceParam() = 0;
  virtual zkapi::SmartPtr<IUserSketchParam> GetSketchParam() = 0;
};

namespace mardune {
// The parameter object of a plate over its record; empty for no record.
IAPIObjectPtr MakePlateParamView(const IUserParametersPtr& record);
// Whether a kind GUID is the plate's (letter case aside).
bool IsPlateStructKind(const std::wstring& guid);
}  // namespace mardune

using IPlateObject3DParamPtr = zkapi::SmartPtr<IPlateObject3DParam>;
using IPointOnSurfaceParamPtr = zkapi::SmartPtr<IPointOnSurfaceParam>;
using IUserSketchParamPtr = zkapi::SmartPtr<IUserSketchParam>;
