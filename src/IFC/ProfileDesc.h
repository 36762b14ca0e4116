#pragma once
// Parametric section descriptors: a handful of named sizes for one section
// shape. The structure import fills them and stores their XML text on the
// imported object; the NC export reads the text back and asks for the
// standard dimensions.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Section kind of an imported object.
enum class ImportProfileType : std::int32_t {
  unknown = 0,
  ushape = 1,
  ishape = 2,
  lshape = 3,
  tshape = 4,
  cshape = 5,
  circle = 6,
  ellipse = 7,
  rectangle = 8,
  rectangleHollow = 9,
  circleHollow = 10,
  arbitraryClosed = 11,
  arbitraryWithVoids = 12,
  derived = 13,
};

// Standard section dimensions a descriptor answers.
enum STDimensionType : std::int32_t {
  stdt_heigth = 0,
  stdt_width = 1,
  stdt_flangeThick = 2,
  stdt_webThick = 3,
  stdt_radius = 4,
};

class IProfileDesc {
public:
  virtual double GetSTDimensionValue(STDimensionType type) const = 0;
  // Reads the sizes from the descriptor's XML text; false (and nothing
  // changed) when the text is not well-formed or holds no element.
  virtual bool load(const std::wstring& text) = 0;
  // Replaces the text with the descriptor's XML text.
  virtual void save(std::wstring& text) const = 0;
  virtual ~IProfileDesc() = default;
};

using IProfileDescPtr = std::shared_ptr<IProfileDesc>;

// A new descriptor with default sizes for the kinds that have one, else empty.
IProfileDescPtr createDesc(ImportProfileType type);

namespace aecmath {

// How a descriptor class appears in its text and which member answers each
// standard dimension (none: the dimension is 0).
template <class Desc>
struct ProfileDescLayout {
  struct Field {
    const char* name;
    double Desc::*member;
  };
  const char* element;
  std::vector<Field> fields;  // in written order
  std::array<double Desc::*, 5> dimensions;  // by STDimensionType
};

// The text and dimension operations shared by every descriptor class; each
// class gives its layout as the static member `layout`.
template <class Desc>
class ProfileDescText : public IProfileDesc {
public:
  double GetSTDimensionValue(STDimensionType type) const override;
  bool load(const std::wstring& text) override;
  void save(std::wstring& text) const override;
};

class ProfileRectangleDesc : public ProfileDescText<ProfileRectangleDesc> {
public:
  double width;
  double height;
  ProfileRectangleDesc(double width, double height);
  static const ProfileDescLayout<ProfileRectangleDesc> layout;
};

class ProfileHollowRectangleDesc : public ProfileDescText<ProfileHollowRectangleDesc> {
public:
  double width;
  double depth;
  double wallThickness;
  double innerFilletRadius;
  double outerFilletRadius;
  ProfileHollowRectangleDesc(double width, double depth, double wallThickness, double innerFilletRadius,
                             double outerFilletRadius);
  static const ProfileDescLayout<ProfileHollowRectangleDesc> layout;
};

// An ellipse; a solid circle is an ellipse of equal width and depth.
class ProfileEllipseDesc : public ProfileDescText<ProfileEllipseDesc> {
public:
  double width;
  double depth;
  ProfileEllipseDesc(double width, double depth);
  static const ProfileDescLayout<ProfileEllipseDesc> layout;
};

class ProfileHollowCircleDesc : public ProfileDescText<ProfileHollowCircleDesc> {
public:
  double radius;
  double wallThickness;
  ProfileHollowCircleDesc(double radius, double wallThickness);
  double GetSTDimensionValue(STDimensionType type) const override;
  static const ProfileDescLayout<ProfileHollowCircleDesc> layout;
};

// Flanges at the top and the bottom; a sloped flange is thinner at its edge,
// its thickness measured halfway along it. The slope is an angle in radians.
class ProfileIShapeDesc : public ProfileDescText<ProfileIShapeDesc> {
public:
  double width;
  double depth;
  double webThickness;
  double flangeThickness;
  double filletRadius;
  double flangeEdgeRadius;
  double flangeSlope;
  ProfileIShapeDesc(double width, double depth, double webThickness, double flangeThickness, double filletRadius,
                    double flangeEdgeRadius = 0.0, double flangeSlope = 0.0);
  static const ProfileDescLayout<ProfileIShapeDesc> layout;
};

// Flange at the top, stem downwards; slopes are angles in radians.
class ProfileTShapeDesc : public ProfileDescText<ProfileTShapeDesc> {
public:
  double depth;
  double flangeWidth;
  double webThickness;
  double flangeThickness;
  double filletRadius;
  double flangeEdgeRadius;
  double webEdgeRadius;
  double webSlope;
  double flangeSlope;
  ProfileTShapeDesc(double depth, double flangeWidth, double webThickness, double flangeThickness,
                    double filletRadius, double flangeEdgeRadius, double webEdgeRadius, double webSlope,
                    double flangeSlope);
  static const ProfileDescLayout<ProfileTShapeDesc> layout;
};

// Channel: web on the left, flanges to the right.
class ProfileUShapeDesc : public ProfileDescText<ProfileUShapeDesc> {
public:
  double depth;
  double flangeWidth;
  double webThickness;
  double flangeThickness;
  double filletRadius;
  double edgeRadius;
  double flangeSlope;
  ProfileUShapeDesc(double depth, double flangeWidth, double webThickness, double flangeThickness,
                    double filletRadius, double edgeRadius, double flangeSlope);
  static const ProfileDescLayout<ProfileUShapeDesc> layout;
};

// Angle: vertical leg on the left, horizontal leg at the bottom.
class ProfileLShapeDesc : public ProfileDescText<ProfileLShapeDesc> {
public:
  double depth;
  double width;
  double thickness;
  double filletRadius;
  double edgeRadius;
  double legSlope;
  ProfileLShapeDesc(double depth, double width, double thickness, double filletRadius, double edgeRadius,
                    double legSlope);
  static const ProfileDescLayout<ProfileLShapeDesc> layout;
};

// Lipped channel; girth is the lip length measured from the outer face.
class ProfileCShapeDesc : public ProfileDescText<ProfileCShapeDesc> {
public:
  double depth;
  double width;
  double wallThickness;
  double girth;
  double internalFilletRadius;
  ProfileCShapeDesc(double depth, double width, double wallThickness, double girth, double internalFilletRadius);
  static const ProfileDescLayout<ProfileCShapeDesc> layout;
};

}  // namespace aecmath
