#pragma once
// The host's parameter interfaces of the sheet objects laid on faces of the
// model: the surface plate (picked planar faces thickened) and the belt (a
// strip of sheet along a chain of faces with two shaped endings). As for
// profiles, the parameter object of such an object is a view over its
// parameter record: every setter writes the record, every getter reads it.
// The same object also answers IShapeObjectParam and ISpcSynchronizeParam;
// the catalogue and Quorrel sections are sub-objects over the same record.
// Their builders are in SheetBuilders (docs/geometry.md, "Surface plates" and
// "Belts").
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "mardune/ConfigStorage.h"
#include "mardune/FrameworkEnums.h"
#include "mardune/MetalStructParam.h"
#include "zkapi/zkapi.h"
// after zkapi.h, which includes it once the host API is whole
#include "zkapi/model.h"

namespace mardune {
inline constexpr const wchar_t* kSurfacePlateKind = L"{49CA5CE0-9A0F-4DB4-BEF4-54072FA18600}";
inline constexpr const wchar_t* kBeltKind = L"{F146860D-9565-40CA-8F17-D873B36E504A}";
}  // namespace mardune

// A surface plate: the base faces (planar faces of bodies) thickened by the
// thickness, along the faces' outward normals (direct), against them (back)
// or half to either side (both).
class ISurfacePlateObjectParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual double GetThick() const = 0;
  virtual void SetThick(double thick) = 0;
  virtual PlateThickDirection GetThickDir() const = 0;
  virtual void SetThickDir(PlateThickDirection direction) = 0;
  virtual std::vector<zkapi::ObjectRef> GetBaseFaces() const = 0;
  virtual void SetBaseFaces(const std::vector<zkapi::ObjectRef>& faces) = 0;
  virtual AssortmentType GetAssortmentType() const = 0;
  virtual void SetAssortmentType(AssortmentType type) = 0;
  virtual zkapi::SmartPtr<ISpcSynchronizeParam> GetSpcSynchronizeParam() = 0;
  virtual zkapi::SmartPtr<IShapeQuorrelParam> GetQuorrelParam() = 0;
  virtual zkapi::SmartPtr<IShapeTarsaParam> GetTarsaParam() = 0;
  // What an imported surface plate keeps of its import.
  virtual zkapi::SmartPtr<IImportAssortmentParam> GetImportParam() = 0;
  // An imported surface plate has no base faces: it is built from facets,
  // each a plane polygon (at least three points) in the model's
  // coordinates, thickened along the polygon's normal (the right-hand turn
  // of its points) or against it.
  virtual std::vector<std::vector<MbCartPoint3D>> GetImportFacets() const = 0;
  virtual void SetImportFacets(const std::vector<std::vector<MbCartPoint3D>>& facets) = 0;
};

// The two shaped endings of a belt. Most operations take first: true for the
// ending at the start of the chain, false for the one at its end.
class IBeltEndingParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual EndingType GetEndingType(bool first) const = 0;
  virtual void SetEndingType(bool first, EndingType type) = 0;
  // The second ending repeats the first.
  virtual bool GetSymmetric() const = 0;
  virtual void SetSymmetric(bool symmetric) = 0;
  // How far the ending stands back from the belt's border (mm).
  virtual double GetOffset(bool first) const = 0;
  virtual void SetOffset(bool first, double offset) = 0;
  // The ending file of a user ending (a full path).
  virtual std::wstring GetFile(bool first) const = 0;
  virtual void SetFile(bool first, const std::wstring& path) = 0;
  // An automatic ending takes the typesize of its file that fits the belt.
  virtual bool GetAuto(bool first) const = 0;
  virtual void SetAuto(bool first, bool automatic) = 0;
  virtual VariableMap GetTyposizes(bool first) const = 0;
  virtual void SetTyposizes(bool first, const VariableMap& sizes) = 0;
  // Whether the ending outlines are mirrored across the belt (one flag).
  virtual bool GetDirection() const = 0;
  virtual void SetDirection(bool direction) = 0;
};

class IBeltObjectParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual double GetWidth() const = 0;
  virtual void SetWidth(double width) = 0;
  virtual double GetThick() const = 0;
  virtual void SetThick(double thick) = 0;
  virtual double GetOffset() const = 0;
  virtual void SetOffset(double offset) = 0;
  // 1: the width runs along the belt's width axis from its line, 2: against
  // it, 3: half to either side.
  virtual std::int32_t GetWidthDirection() const = 0;
  virtual void SetWidthDirection(std::int32_t direction) = 0;
  // Where the belt's line lies across the faces: 1 at their start, 2 in their
  // middle, 3 at their end (along the width axis).
  virtual std::int32_t GetLocation() const = 0;
  virtual void SetLocation(std::int32_t location) = 0;
  // False: the sheet lies outside the faces (along their outward normals);
  // true: inside.
  virtual bool GetThickDirection() const = 0;
  virtual void SetThickDirection(bool inside) = 0;
  virtual AssortmentType GetAssortmentType() const = 0;
  virtual void SetAssortmentType(AssortmentType type) = 0;

  // The chain of base faces in order, the border face of each ending (none:
  // the belt runs to the end of its last face) and, for a closed chain, the
  // gap that opens it at the gap point.
  virtual std::vector<zkapi::ObjectRef> GetBaseFaces() const = 0;
  virtual void SetBaseFaces(const std::vector<zkapi::ObjectRef>& faces) = 0;
  virtual zkapi::ObjectRef GetBorderFace(bool first) const = 0;
  virtual void SetBorderFace(bool first, const zkapi::ObjectRef& face) = 0;
  virtual bool IsClosed() const = 0;
  virtual void SetClosed(bool closed) = 0;
  virtual double GetGap() const = 0;
  virtual void SetGap(double gap) = 0;
  virtual zkapi::ObjectRef GetGapVertex() const = 0;
  virtual void SetGapVertex(const zkapi::ObjectRef& vertex) = 0;

  virtual zkapi::SmartPtr<IBeltEndingParam> GetEndingParam() = 0;
  virtual zkapi::SmartPtr<ISpcSynchronizeParam> GetSpcSynchronizeParam() = 0;
  virtual zkapi::SmartPtr<IShapeQuorrelParam> GetQuorrelParam() = 0;
  virtual zkapi::SmartPtr<IShapeTarsaParam> GetTarsaParam() = 0;
  // What an imported belt keeps of its import.
  virtual zkapi::SmartPtr<IImportAssortmentParam> GetImportParam() = 0;
  // An imported belt has no base faces: it runs along a line of straight
  // pieces (at least two points, in the model's coordinates) on a plane
  // with the given normal; its width lies along the normal (the width
  // direction and the offset as for faces), its thickness in the plane,
  // square to the line: to the left of it (looking against the normal)
  // when the thickness goes inside, else to the right.
  virtual std::vector<MbCartPoint3D> GetImportLine() const = 0;
  virtual MbVector3D GetImportNormal() const = 0;
  virtual void SetImportLine(const std::vector<MbCartPoint3D>& points, const MbVector3D& normal) = 0;
};

namespace mardune {
// The parameter objects over a record (what the host hands out for the
// kinds); empty for no record.
IAPIObjectPtr MakeSurfacePlateParamView(const IUserParametersPtr& record);
IAPIObjectPtr MakeBeltParamView(const IUserParametersPtr& record);
}  // namespace mardune

using ISurfacePlateObjectParamPtr = zkapi::SmartPtr<ISurfacePlateObjectParam>;
using IBeltObjectParamPtr = zkapi::SmartPtr<IBeltObjectParam>;
using IBeltEndingParamPtr = zkapi::SmartPtr<IBeltEndingParam>;
