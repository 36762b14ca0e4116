#pragma once
// The host's parameter interfaces of the three insulation kinds: a layer
// laid on picked faces (surface insulation), a layer around picked bodies
// (body insulation) and a layer around profiles shaped by an insulation
// schema (profile insulation). As with plates, the parameter object of an
// insulation is a view over its record; the builders make the solids from
// the record alone (docs/geometry.md, "Insulation").
//
// All three share the type, material (with its density, kg/m3), knot,
// thickness, border items (a plane each, with an offset and an orientation)
// and subtracted bodies. Lists of the same object are kept in step: a
// record whose parallel lists differ in length is read as it is, and a
// caller that finds them differing leaves them alone.
#include <cstdint>
#include <string>
#include <vector>

#include "gemkern/MbCartPoint.h"
#include "gemkern/MbFace.h"
#include "gemkern/MbRegion.h"
#include "gemkern/SPtr.h"
#include "mardune/FrameworkEnums.h"
#include "mardune/MetalStructParam.h"
#include "zkapi/zkapi.h"
// after zkapi.h, which includes it once the host API is whole
#include "zkapi/model.h"

namespace mardune {
inline constexpr const wchar_t* kSurfaceInsulationKind = L"{B97B471C-F757-404C-97D6-A387B74B7B03}";
inline constexpr const wchar_t* kBodyInsulationKind = L"{A614CFA0-69B0-40F5-A34D-E041F25B3582}";
inline constexpr const wchar_t* kProfileInsulationKind = L"{0ADB2A0F-307D-432F-96BE-623BE8E1D4C7}";
// Whether a kind GUID is one of the three (letter case aside).
bool IsInsulationKind(const std::wstring& guid);
// The direction across a surface insulation's layer, along which a border
// line is carried into a plane: the normal of its first face at the middle
// of the face's surface range.
inline MbVector3D InsulationLayerAcross(const MbFace& firstFace) {
  double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
  firstFace.GetSurfaceRange(umin, umax, vmin, vmax);
  return firstFace.Normal((umin + umax) / 2.0, (vmin + vmax) / 2.0);
}
// The thickness an insulation is built with, in mm (both ends included).
inline constexpr double kMinInsulationThick = 0.001;
inline constexpr double kMaxInsulationThick = 100000.0;
}  // namespace mardune

using InsulationRefList = std::vector<zkapi::ObjectRef>;

class IInsulationObjectParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual void SetType(const std::wstring& type) = 0;
  virtual std::wstring GetType() const = 0;
  virtual void SetMaterial(const std::wstring& material, double density) = 0;
  // Fills both; a record without a material leaves them as given.
  virtual void GetMaterial(std::wstring& material, double& density) const = 0;
  virtual void SetKnot(const std::wstring& knot) = 0;
  virtual std::wstring GetKnot() const = 0;
  virtual double GetThick() const = 0;
  virtual void SetThick(double thick) = 0;
  virtual zkapi::SmartPtr<ISpcSynchronizeParam> GetSpcSynchronizeParam() = 0;

  // Borders: a planar face or a construction plane each, and for a surface
  // insulation also an edge or a straight construction line (the plane
  // through it across the layer, facing the layer's middle); the layer ends
  // on the border's plane moved by the offset along its normal and keeps the
  // side the normal points to (orientation false) or the other side (true).
  // A surface insulation keeps no orientations.
  virtual bool AddOrRemoveBorderItem(const IAPIObjectPtr& item) = 0;
  virtual void GetBorderItems(InsulationRefList& items, std::vector<double>& offsets,
                              std::vector<bool>& orientations) const = 0;
  virtual void SetBorderItems(const InsulationRefList& items, const std::vector<double>& offsets,
                              const std::vector<bool>& orientations) = 0;

  // Bodies whose volume is taken out of the layer.
  virtual bool AddOrRemoveSubstractedBody(const IAPIObjectPtr& body) = 0;
  virtual InsulationRefList GetSubstractedBodies() const = 0;
  virtual void SetSubstractedBodies(const InsulationRefList& bodies) = 0;
};

class ISurfaceInsulationObjectParam : public virtual IInsulationObjectParam {
public:
  virtual InsulationThickDirection GetThickDir() const = 0;
  virtual void SetThickDir(InsulationThickDirection direction) = 0;
  virtual bool GetSimplify() const = 0;
  virtual void SetSimplify(bool simplify) = 0;
  // A face with the surface parameters of the picked place on it: true when
  // added, false when removed.
  virtual bool AddOrRemoveBaseFace(const IAPIObjectPtr& face, const MbCartPoint& point) = 0;
  virtual void GetBaseFaces(InsulationRefList& faces, std::vector<MbCartPoint>& points) const = 0;
  virtual void SetBaseFaces(const InsulationRefList& faces, const std::vector<MbCartPoint>& points) = 0;
};

class IBodyInsulationObjectParam : public virtual IInsulationObjectParam {
public:
  virtual InsulationThickDirection GetThickDir() const = 0;
  virtual void SetThickDir(InsulationThickDirection direction) = 0;
  virtual bool AddOrRemoveBody(const IAPIObjectPtr& body) = 0;
  virtual InsulationRefList GetBodies() const = 0;
  virtual void SetBodies(const InsulationRefList& bodies) = 0;
  // Faces of the bodies left bare.
  virtual bool AddOrRemoveExFace(const IAPIObjectPtr& face) = 0;
  virtual InsulationRefList GetExFaces() const = 0;
  virtual void SetExFaces(const InsulationRefList& faces) = 0;
};

class IProfileInsulationObjectParam : public virtual IInsulationObjectParam {
public:
  virtual bool AddOrRemoveProfile(const IAPIObjectPtr& profile) = 0;
  virtual InsulationRefList GetProfiles() const = 0;
  virtual void SetProfiles(const InsulationRefList& profiles) = 0;
  // The insulation schema (a fragment file) the object was made with.
  virtual std::wstring GetSchemaFile() const = 0;
  virtual void SetSchemaFile(const std::wstring& file) = 0;
  // The schema of one forming profile, read from its parametrised copy when
  // it is given (a later change of the file changes nothing); an empty name
  // forgets it. False when the profile is not listed or the file is no
  // fragment.
  virtual bool SetProfileSchemaFile(const IAPIObjectPtr& profile, const std::wstring& file) = 0;
  // The insulation's section around a forming profile, in the raw
  // coordinates of the profile's section; empty when none.
  virtual SPtr<MbRegion> GetProfileSchema(const zkapi::ObjectRef& profile) const = 0;
};

using IInsulationObjectParamPtr = zkapi::SmartPtr<IInsulationObjectParam>;
using ISurfaceInsulationObjectParamPtr = zkapi::SmartPtr<ISurfaceInsulationObjectParam>;
using IBodyInsulationObjectParamPtr = zkapi::SmartPtr<IBodyInsulationObjectParam>;
using IProfileInsulationObjectParamPtr = zkapi::SmartPtr<IProfileInsulationObjectParam>;
