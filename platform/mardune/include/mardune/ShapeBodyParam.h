#pragma once
// What the framework asks of a body made by an application library: its
// specific points and the values end operations need. A feature's parameter
// object answers these interfaces (ShapeEditor::GetShapeBodyParam finds them).
#include <vector>

#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbCurve3D.h"
#include "gemkern/MbMatrix.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/SPtr.h"
#include "mardune/FrameworkEnums.h"
#include "mardune/ProcessEnums.h"
#include "zkapi/zkapi.h"

// A set of specific points of a body (the points of its section at either end).
class ISpecificPoints3DParam : public virtual zkapi::IZelkorAPIObject {
public:
  // The point types the set has (empty set: none).
  virtual std::vector<SpecificPointType> GetPointTypes() const = 0;
  // The 3D point of a type at an end; false when the set lacks it.
  virtual bool GetSpecificPoint(ConstructionRelativePos position, SpecificPointType type,
                                MbCartPoint3D& point) const = 0;
  virtual SpecificPointType GetPositioningPoint() const = 0;
  virtual void SetPositioningPoint(SpecificPointType type) = 0;
};

class IShapeBodyParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual double GetLength() const = 0;
  // Whether an end operation may act at the beginning (true) or the end.
  virtual bool IsCanDoOperationOnTheButt(bool begin) const = 0;
  // The section points (groove false) or the points end operations act at
  // (groove true); empty when the body has none.
  virtual zkapi::SmartPtr<ISpecificPoints3DParam> GetSpecificPoints(bool groove) = 0;
  // Whether the weight centre is shown with the points.
  virtual bool IsWeightCentreShown() const = 0;

  // For the NC export (docs/geometry.md, "Faces the NC export reads"). Each
  // answers false, the placement unchanged, when the body has no such face.
  // The placement of a numbered side (1 to 5) of the section's standard
  // position, as the export reads the part; `outline` maps the standard
  // position onto the outline the section's source gives (the unit matrix
  // when they agree).
  virtual bool GetSidePlacement(int side, const MbMatrix& outline, MbPlacement3D& place) const {
    return (void)side, (void)outline, (void)place, false;
  }
  // The placement of a plate's face.
  virtual bool GetPlatePlacement(MbPlacement3D& place) const { return (void)place, false; }
  // The body's own placement as a joint is placed on it. For a plate: with
  // flag, the placement of its upper face (as GetPlatePlacement); without,
  // the plate turned over about its X: the origin at the far corner of the
  // lower face, Y and Z reversed, so that the plate fills the same box.
  virtual bool GetLocalPlacement(MbPlacement3D& place, bool flag) const {
    return (void)place, (void)flag, false;
  }
  // The part's coordinate system: origin at the start, X along the length.
  virtual bool GetDSTVCoordSystem(bool flag, MbPlacement3D& place) const {
    return (void)flag, (void)place, false;
  }
  // The part's coordinate system as the export reads the part (with the
  // sides of GetSidePlacement): origin where the part as read starts, X
  // along it. The same as GetDSTVCoordSystem unless a profile is read
  // otherwise than it is placed (mirrored).
  virtual bool GetReadingCoordSystem(const MbMatrix& outline, MbPlacement3D& place) const {
    return (void)outline, GetDSTVCoordSystem(false, place);
  }
  // The curve the body runs along (a profile's path); empty when it has none.
  virtual SPtr<MbCurve3D> GetGuideCurve() const { return {}; }
};

using ISpecificPoints3DParamPtr = zkapi::SmartPtr<ISpecificPoints3DParam>;
using IShapeBodyParamPtr = zkapi::SmartPtr<IShapeBodyParam>;
