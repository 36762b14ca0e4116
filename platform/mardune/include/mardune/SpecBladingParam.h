#pragma once
// The host's parameter interfaces of a special blading (a user object of kind
// kSpecBladingKind): a short piece of a GOST angle, I-beam or channel attached
// at a specific point of a profile's end. The parameter object is a view over
// the object's parameter record (the committed one or an editor's working
// copy); the builder of the kind makes the piece's solid from the same record.
// Geometry conventions: docs/geometry.md, "Special bladings".
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbVector3D.h"
#include "mardune/ConfigStorage.h"
#include "mardune/FrameworkEnums.h"
#include "zkapi/zkapi.h"
// after zkapi.h, which includes it once the host API is whole
#include "zkapi/model.h"
#include "zkapi/builders.h"

namespace mardune {
// The kind GUID of a special blading.
inline constexpr const wchar_t* kSpecBladingKind = L"{710D84A9-75F6-491F-A7F7-9D54A3B0EFED}";
// The density of a blading piece (g/cm3): the steel the GOST tables' masses
// are computed with.
inline constexpr double kSpecBladingDensity = 7.85;
}  // namespace mardune

// The chosen points of an end operation: a specific point of the body's
// section and whether it is at the body's beginning (true) or end.
using GroovePoints = std::multimap<SpecificPointType, bool>;

// The bodies an operation acts on (kept as references, see zkapi::ObjectRef).
class IMultiThreadOperationParam : public virtual zkapi::IZelkorAPIObject {
public:
  // The bodies that are still in the model, in list order.
  virtual std::vector<IAPIObjectPtr> GetOperatedObjects() const = 0;
  // Keeps the model objects of the list (anything else is left out).
  virtual void SetOperatedObjects(const std::vector<IAPIObjectPtr>& objects) = 0;
};

class ISpecBladingOperationParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual SpcBladingProfile GetProfileType() const = 0;
  virtual void SetProfileType(SpcBladingProfile table) = 0;
  virtual std::wstring GetTyposize() const = 0;
  virtual void SetTyposize(const std::wstring& name) = 0;
  // The named dimensions of the typesize (mm; see docs/data.md).
  virtual VariableMap GetVariables() const = 0;
  virtual void SetVariables(const VariableMap& dimensions) = 0;
  virtual SpcBladingType GetBladingType() const = 0;
  virtual void SetBladingType(SpcBladingType type) = 0;
  virtual double GetIndent() const = 0;
  virtual void SetIndent(double indent) = 0;
  virtual GroovePoints GetPoints() const = 0;
  virtual void SetPoints(const GroovePoints& points) = 0;
  // Unequal angle: true places the long leg on the body, false the short one.
  virtual bool GetAngle2Pos() const = 0;
  virtual void SetAngle2Pos(bool longLegOnBody) = 0;
  // I-beam or channel on a plate: which side of the plate.
  virtual bool GetPlatePos() const = 0;
  virtual void SetPlatePos(bool otherSide) = 0;
  // The body the blading is attached to.
  virtual zkapi::SmartPtr<IMultiThreadOperationParam> GetMultiThreadParam() = 0;
};

using IMultiThreadOperationParamPtr = zkapi::SmartPtr<IMultiThreadOperationParam>;
using ISpecBladingOperationParamPtr = zkapi::SmartPtr<ISpecBladingOperationParam>;

namespace mardune {

// The parameter object of a blading over its record; empty for no record.
IAPIObjectPtr MakeSpecBladingParamView(const IUserParametersPtr& record);
// The rolled section a blading's piece is cut from, as the bill of materials
// designates it ("Уголок 63x63x5 ГОСТ 8509-93"); empty for a record of
// another kind or without a typesize.
std::wstring SpecBladingDesignation(const IUserParameters& record);
// The piece's thickness along the body's axis at its seat, from its sizes:
// "d" of an angle, else "e" of an I-beam or channel, else 0.
double SpecBladingThickness(const VariableMap& dimensions);
// The builder of the kind: one result body (number 1), the piece.
bool BuildSpecBlading(zkapi::IBuildContext& context);

// Where a blading's piece sits: the chosen point moved by the indent, and
// the way the indent runs into the body.
struct SpecBladingSeat {
  MbCartPoint3D point;
  MbVector3D inward;
};
// The seat of a blading (its record), the body and faces it needs found by
// resolve; nullopt when it has none.
std::optional<SpecBladingSeat> SpecBladingSeatOf(const IUserParametersPtr& record,
                                                 const std::function<IModelObjectPtr(const zkapi::ObjectRef&)>& resolve);

}  // namespace mardune
