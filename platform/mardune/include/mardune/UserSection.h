#pragma once
// A user section: a profile section drawn by the user and kept in a section
// file of a fragment library, with its name, material and density.
//
// Section file (UTF-8 XML):
//   <UserSection name="..." material="..." location="..." density="7.85">
//     <Contour>                       outer boundary first, then holes
//       <Point x="0" y="0" r="5"/>    corners in order; r rounds the corner
//       ...
//     </Contour>
//     <Circle x="0" y="0" r="10"/>    a round contour (a hole, or a solid bar)
//   </UserSection>
// Coordinates in mm in the section's plane; density in g/cm3 (7.856 when
// absent), one a material has (ZelkorAppl::IsMassDensity). Numbers are
// decimal (import_xml::ReadNumber). The contours must make a correct region
// (docs/geometry.md): the first one is the outer boundary, every other a
// hole inside it.
//
// Packed form (the user-section parameters of a profile): "USEC", format 1,
// the texts, the density and the region on the kernel's streams; reading
// checks every value and that the region is correct.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gemkern/MbCartPoint.h"
#include "gemkern/MbContour.h"
#include "gemkern/MbRegion.h"
#include "gemkern/SPtr.h"

namespace mardune {

inline constexpr double kDefaultDensity = 7.856;  // g/cm3

struct UserSection {
  std::wstring name;
  std::wstring material;
  std::wstring location;
  double density = kDefaultDensity;  // g/cm3
  SPtr<MbRegion> region;             // corrected: outer counter-clockwise, holes clockwise
};

// Reads a section file; nullopt with a reason for a file that cannot be read,
// is not a section file, or whose contours make no correct region.
std::optional<UserSection> LoadUserSectionFile(const std::wstring& path, std::wstring* error = nullptr);
// Parses the text of a section file (as LoadUserSectionFile).
std::optional<UserSection> ParseUserSection(const std::string& utf8, std::wstring* error = nullptr);

// A closed contour through the corners in order, each corner rounded with
// its radius (0: sharp), and a circle; empty with a reason when they make
// no contour (fewer than three distinct corners, a radius that does not fit
// its corner, a circle without a positive radius).
SPtr<MbContour> CornerContour(const std::vector<MbCartPoint>& points, const std::vector<double>& radii,
                              std::wstring& error);
SPtr<MbContour> CircleContour(double x, double y, double r, std::wstring& error);

std::vector<std::uint8_t> PackUserSection(const UserSection& section);
// Nullopt for bytes that are not an intact packed user section.
std::optional<UserSection> UnpackUserSection(const std::vector<std::uint8_t>& bytes, std::wstring* error = nullptr);

}  // namespace mardune
