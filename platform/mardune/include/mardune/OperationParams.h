#pragma once
// The host's parameter interfaces of the cutting operations on a body: the
// length change, the cut by planes, the joint cut and the angle cut. Each is
// a user object that acts on one operated body (a result body of a profile,
// a plate, ...); its builder gives that body a new solid (the operations of
// a body act in creation order, docs/geometry.md, "Cutting operations").
//
// The parameter object of an operation is a view over its record: every
// setter writes the record, every getter reads it. Objects are kept as
// references (zkapi::ObjectRef), which survive saving and opening.
#include <optional>
#include <string>
#include <vector>

#include "gemkern/MbVector3D.h"
#include "zkapi/zkapi.h"
// after zkapi.h, which includes it once the host API is whole
#include "zkapi/model.h"

namespace mardune {
inline constexpr const wchar_t* kShapeLengthKind = L"{15680617-2136-4070-89CE-E5AE27E17ED3}";
inline constexpr const wchar_t* kShapeCutKind = L"{51F9BA4C-0783-430E-8531-B16C0E8495E5}";
inline constexpr const wchar_t* kJointCutKind = L"{D03151DD-018D-40D5-BC90-4AD9E0876A19}";
inline constexpr const wchar_t* kShapeAngleCutKind = L"{E7AD08A5-8FA1-4479-B4DF-DEBBAD9F58D6}";

// Why a cut by planes' record (a hand-edited or damaged document's) cannot
// say how to cut: the first value of it that is missing, of the wrong type
// or does not fit the planes, named with its key and the value as stored (a
// number may be a whole one). The keys a cut may lack (an offset of 0, no
// larger part kept, no side chosen, no shift) are named only when they hold
// something else. Nullopt for a sound record.
std::optional<std::wstring> DamagedCutRecord(const IUserParameters& record);
}  // namespace mardune

// The one body an operation acts on.
class ISingleThreadOperationParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual zkapi::ObjectRef GetOperatedObject() const = 0;
  // An empty object clears it.
  virtual void SetOperatedObject(const IModelObjectPtr& body) = 0;
};

// Length change: the profile grows (positive) or shrinks (negative) at its
// beginning (ext1) and end (ext2), mm.
class IShapeOperationLengthParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual double GetExt1() const = 0;
  virtual void SetExt1(double value) = 0;
  virtual double GetExt2() const = 0;
  virtual void SetExt2(double value) = 0;
};

// Cut by planes: one entry per plane (a planar face or a construction
// plane), with its side: true keeps the side behind the plane's normal.
class IShapeOperationCutParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual std::vector<zkapi::ObjectRef> GetBorders() const = 0;
  virtual void SetBorders(const std::vector<IModelObjectPtr>& planes) = 0;
  virtual std::vector<bool> GetDirections() const = 0;
  virtual void SetDirections(const std::vector<bool>& directions) = 0;
  virtual std::vector<bool> GetByNormal() const = 0;
  virtual void SetByNormal(const std::vector<bool>& byNormal) = 0;
  // Which planes' sides the user chose, one flag per plane (a shorter list:
  // the planes past it are not chosen). A chosen plane keeps the side its
  // direction gives even when the cut keeps the larger part.
  virtual std::vector<bool> GetChosenSides() const = 0;
  virtual void SetChosenSides(const std::vector<bool>& chosen) = 0;
  // How far each plane lies from its object, one vector per plane (none when
  // every plane is at its object): the cut of a copy carries the planes its
  // source was cut by along with it. SetBorders keeps the vector of a plane
  // that stays and gives a new one none.
  virtual std::vector<MbVector3D> GetBorderShifts() const = 0;
  virtual void SetBorderShifts(const std::vector<MbVector3D>& shifts) = 0;
  // Each plane whose side was not chosen keeps the larger part of the body,
  // whatever its direction.
  virtual bool GetKeepGreatPart() const = 0;
  virtual void SetKeepGreatPart(bool keep) = 0;
  // The cut lies this far from each plane, into the kept side (mm).
  virtual double GetOffset() const = 0;
  virtual void SetOffset(double offset) = 0;
};

// Joint cut: the body less the forming body grown by the weld gap.
class IJointCutOperationParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual zkapi::ObjectRef GetFormingObject() const = 0;
  // An empty object clears it.
  virtual void SetFormingObject(const IModelObjectPtr& body) = 0;
  virtual bool IsFormingObject() const = 0;
  virtual double GetWeldGap() const = 0;
  virtual void SetWeldGap(double gap) = 0;
  // Of the pieces the cut leaves, only the largest is kept.
  virtual bool GetKeepGreatPart() const = 0;
  virtual void SetKeepGreatPart(bool keep) = 0;
};

// Angle cut (mitre): the profile cut at its ends met by the other profiles,
// by the plane halving the angle between the two, the gap between them.
class IShapeOperationAngleCutParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual std::vector<zkapi::ObjectRef> GetOtherObjects() const = 0;
  virtual void SetOtherObjects(const std::vector<IModelObjectPtr>& bodies) = 0;
  virtual double GetGap() const = 0;
  virtual void SetGap(double gap) = 0;
};

using ISingleThreadOperationParamPtr = zkapi::SmartPtr<ISingleThreadOperationParam>;
using IShapeOperationLengthParamPtr = zkapi::SmartPtr<IShapeOperationLengthParam>;
using IShapeOperationCutParamPtr = zkapi::SmartPtr<IShapeOperationCutParam>;
using IJointCutOperationParamPtr = zkapi::SmartPtr<IJointCutOperationParam>;
using IShapeOperationAngleCutParamPtr = zkapi::SmartPtr<IShapeOperationAngleCutParam>;
