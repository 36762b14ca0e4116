#pragma once
// The host's parameter interfaces of the end and edge operations (groove,
// chamfer, rounding) and the framework's geometry of them.
//
// An operation is a user object that acts on one body of an earlier object
// (its operated object, kept as a reference): its builder takes that body's
// solid as it is and gives the body new geometry (zkapi/builders.h). The
// parameter object of an operation is a view over its record, as a
// profile's is (mardune/MetalStructParam.h).
//
// Geometry (docs/geometry.md, "End and edge operations"): at a chosen corner
// point of an end of a body (the specific points of its end, 1 to 9) the
// groove cuts a notch of length 1 along the body's axis and length 2 across
// the end, the chamfer cuts a bevel with the same two legs, and the rounding
// rounds the body's longitudinal edge at that corner with a radius.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/MbRect.h"
#include "gemkern/MbSolid.h"
#include "gemkern/MbVector3D.h"
#include "gemkern/SPtr.h"
#include "mardune/FrameworkEnums.h"
#include "mardune/OperationParams.h"
#include "mardune/ShapeBodyParam.h"
#include "zkapi/zkapi.h"
// after zkapi.h, which includes it once the host API is whole
#include "zkapi/model.h"

namespace mardune {
inline constexpr const wchar_t* kGrooveKind = L"{8FE1323A-1D90-4E2F-BEE5-1887B762FEB1}";
inline constexpr const wchar_t* kChamferKind = L"{DE49C08F-46F4-4367-88D8-11F35D09B75C}";
inline constexpr const wchar_t* kRoundingKind = L"{232CC8AA-469D-4BDE-A81F-50B5DC9198DA}";
}  // namespace mardune

// The body an operation acts on is kept by ISingleThreadOperationParam
// (mardune/OperationParams.h), shared with the cutting operations.

// Corner points an end operation acts at; the flag is true for a point at
// the beginning of the body (always true on plates).
using GroovePoints = std::multimap<SpecificPointType, bool>;

// Corner points of an end operation.
class ICornerPointsParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual GroovePoints GetPoints() const = 0;
  virtual void SetPoints(const GroovePoints& points) = 0;
  virtual zkapi::SmartPtr<ISingleThreadOperationParam> GetSingleThreadParam() = 0;
};

// Common to groove and chamfer.
class IBaseGrooveOperationParam : public virtual ICornerPointsParam {
public:
  virtual double GetLength1() const = 0;
  virtual void SetLength1(double length) = 0;
  virtual double GetLength2() const = 0;
  virtual void SetLength2(double length) = 0;
  virtual bool GetDirection() const = 0;
  virtual void SetDirection(bool direction) = 0;
};

class IGrooveOperationParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual GrooveType GetGrooveType() const = 0;
  virtual void SetGrooveType(GrooveType type) = 0;
  virtual double GetRadius() const = 0;
  virtual void SetRadius(double radius) = 0;
  virtual double GetDiameter() const = 0;
  virtual void SetDiameter(double diameter) = 0;
};

class IChamferOperationParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual ChamferType GetChamferType() const = 0;
  virtual void SetChamferType(ChamferType type) = 0;
  virtual double GetAngle() const = 0;  // degrees
  virtual void SetAngle(double degrees) = 0;
};

class IRoundingOperationParam : public virtual ICornerPointsParam {
public:
  virtual double GetRadius() const = 0;
  virtual void SetRadius(double radius) = 0;
};

using ICornerPointsParamPtr = zkapi::SmartPtr<ICornerPointsParam>;
using IBaseGrooveOperationParamPtr = zkapi::SmartPtr<IBaseGrooveOperationParam>;
using IGrooveOperationParamPtr = zkapi::SmartPtr<IGrooveOperationParam>;
using IChamferOperationParamPtr = zkapi::SmartPtr<IChamferOperationParam>;
using IRoundingOperationParamPtr = zkapi::SmartPtr<IRoundingOperationParam>;

namespace mardune {

// Where an end operation acts: a corner point of one end of a body, the
// centre of that end, the two axes across the end (section x to the right,
// y up) and the direction along the body into it from that end.
struct CornerFrame {
  MbCartPoint3D corner;
  MbCartPoint3D centre;
  MbVector3D axisX;
  MbVector3D axisY;
  MbVector3D inward;
  double bodyLength = 0.0;  // between the centres of the two ends
  // How far the body reaches out past the corner's end along its axis (an
  // end cut aslant): the tools reach out as far.
  double beyond = 0.0;
  // A plate: its "ends" are its two faces and its axis is its normal, so
  // that grooves and chamfers lie across the end (in the plate's plane) and
  // go through the whole body, as a rounding does.
  bool throughBody = false;
};

// The frame of a corner point at an end (begin true: the beginning) from the
// body's specific points; nullopt when the set lacks the points, the point is
// a centre (5 or 10), or the ends coincide. throughBody is left false: the
// caller sets it for a plate.
std::optional<CornerFrame> CornerFrameOf(const ISpecificPoints3DParam& points, SpecificPointType point, bool begin);

// Where the first steel of the solid lies on the line through `through`
// along `inward`: its distance from `through` along `inward` (negative:
// behind it); none when the line meets no steel.
std::optional<double> SteelAlong(const MbSolid& solid, const MbCartPoint3D& through, const MbVector3D& inward);

// The frame with its corner moved along the body's axis to where the steel
// the corner lies on begins: at an end a cut leaves aslant, the end of the
// flange or web at the corner rather than where the cut crosses the
// section's middle. The steel is looked for across the section at the middle
// of the body, from the corner towards the centre (just within the side the
// corner lies on). The frame as it is when none is found.
CornerFrame AtOwnEnd(const MbSolid& solid, const CornerFrame& frame);

// The tool solids cut from the body (nullptr with a reason when the sizes
// make none). Groove: lengths along the axis (length1) and across the end
// (length2, along the section's x, or y with direction), through the body to
// its middle line; radius type rounds the inner corner of the notch, diameter
// type adds a relief hole there. Chamfer: the bevel with the same legs.
// Rounding: the corner edge along the whole body. On a plate (throughBody)
// the groove and the chamfer lie in its plane, length 1 along the section's
// x (y with direction) and length 2 along the other, through the thickness.
struct GrooveSizes {
  GrooveType type = gt_Simple;
  double length1 = 0.0;
  double length2 = 0.0;
  double radius = 0.0;
  double diameter = 0.0;
  bool direction = false;
};
std::vector<SPtr<MbSolid>> GrooveTools(const CornerFrame& frame, const GrooveSizes& sizes, std::wstring& error);
std::vector<SPtr<MbSolid>> ChamferTools(const CornerFrame& frame, double length1, double length2, bool direction,
                                        std::wstring& error);
std::vector<SPtr<MbSolid>> RoundingTools(const CornerFrame& frame, double radius, std::wstring& error);
// Length 2 of a chamfer given by a length and an angle (degrees) between the
// bevel and the body's axis.
double ChamferLength2(ChamferType type, double length1, double length2, double angleDegrees);
// The angles such a chamfer takes (degrees): the panel's, the stored
// setting's and a document's; outside them the bevel runs along the body or
// across it, and its tangent gives no length 2 worth cutting.
inline constexpr double kChamferAngleMin = 0.0001;
inline constexpr double kChamferAngleMax = 89.9999;

// Cuts every tool from the solid; nullptr with a reason when a cut fails.
SPtr<MbSolid> CutTools(SPtr<MbSolid> solid, const std::vector<SPtr<MbSolid>>& tools, std::wstring& error);

// Record helpers shared by the operation views and builders: the corner
// points as pairs of numbers (point, end flag) and the operated body.
GroovePoints PointsOfRecord(const IUserParameters& record);
void SetPointsOfRecord(IUserParameters& record, const GroovePoints& points);
zkapi::ObjectRef OperatedRefOfRecord(const IUserParameters& record);

// The points end operations act at on a flat plate: the corners and the
// middles of the sides of its outline's box (on the lower face, not its
// centre, where no operation acts), on the lower face at the beginning and
// on the upper face at the end, so that the plate's axis is its normal. The
// grid is numbered as a section's specific points.
ISpecificPoints3DParamPtr SheetCornerPoints(const MbPlacement3D& lower, const MbRect& box, double thickness);

// A flat plate's own placement as a joint is placed on it (from its lower
// face, the box of its outline there and its thickness): with flag, its
// upper face, X along the face's X, Z the outward normal, the origin at the
// box's corner where X and Y start; without, the plate turned over about
// that X: the origin at the far corner of the lower face, Y and Z reversed,
// so that the plate fills the same box.
MbPlacement3D SheetLocalPlacement(const MbPlacement3D& lower, const MbRect& box, double thickness, bool flag);

// The points end operations act at on a body: its owner's (a profile's
// ends, a plate's corners), or a stiffening plate's corners, its base faces
// found by `resolve` (by default in the active document). Empty when the
// body offers none.
ISpecificPoints3DParamPtr SpecificPointsOfBody(const IBodyPtr& body,
                                               const std::function<IModelObjectPtr(const zkapi::ObjectRef&)>& resolve = {});
// Whether the operations cut a body through its thickness (a plate's or a
// stiffening plate's).
// What the length changes operating on a body add at the beginning and at
// the end of its profile (mm; a negative change takes off); none for a body
// no length change operates on.
struct LengthChanges {
  double atBegin = 0.0;
  double atEnd = 0.0;
  std::vector<zkapi::ObjectRef> by;    // the length changes, in tree order
  std::vector<zkapi::ObjectRef> cuts;  // the cuts by planes (plain, joint, angle), in tree order
};
LengthChanges LengthChangesOf(const IBodyPtr& body);
// What the length changes placed after an object (its number) in its part's
// tree add at each end of a body: the ends as the object was made on them
// are where the body's ends are less what these add. None when the object is
// not in the body's part (one being made).
LengthChanges LengthChangesAfter(const IBodyPtr& body, std::uint32_t objectId);
// Reads (through `resolve`) the length changes acting on a body, so that an
// object standing on the body (a rib between its flanges, bolts in its holes,
// a cut against it) is built after them, on the body as they leave it, and
// again when they change: one the body no longer holds is not built, with
// its reason, rather than standing where the body was.
void ReadLengthChanges(const IBodyPtr& body, const std::function<IModelObjectPtr(const zkapi::ObjectRef&)>& resolve);
// Reads (through `resolve`) the length changes and cuts by planes acting on
// a body, so that what stands on one of its ends is built after them and
// again when they change.
void ReadEndChanges(const IBodyPtr& body, const std::function<IModelObjectPtr(const zkapi::ObjectRef&)>& resolve);
// A profile's end points moved to where the length changes and cuts by
// planes operating on its body leave its ends (a straight profile cut by a
// plane: its material nearest that end, along its axis); the points as they
// are for any other body.
ISpecificPoints3DParamPtr WithLengthChanges(const IBodyPtr& body, const ISpecificPoints3DParamPtr& points);
// The points of a set at the ends asked for only (begin, end): at another
// end the set answers no point. The set itself when both are asked for.
ISpecificPoints3DParamPtr AtEnds(const ISpecificPoints3DParamPtr& points, bool begin, bool end);
bool IsCutThroughBody(const IBodyPtr& body);

}  // namespace mardune
