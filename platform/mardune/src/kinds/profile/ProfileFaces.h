#pragma once
// The faces of a profile's body known by the side of the profile they lie
// on, so that what stands on a face finds it again when the body is made
// anew: operations that cut the body (a joint cut, a length change) number
// its faces their own way, and a mirror numbers them the other way round;
// the sides are those of the section as drawn, the same after a mirror, a
// turn or a section of the same kind.
#include <optional>
#include <utility>
#include <vector>

#include "gemkern/MbAxis3D.h"
#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/MbSolid.h"
#include "gemkern/SPtr.h"
#include "mardune/ProfileBuilder.h"

namespace mardune {

// The sides of the faces of a profile's body, worked out once.
class ProfileFaces {
public:
  // None when the record makes no profile or its path is not straight.
  static std::optional<ProfileFaces> Of(const IUserParameters& record, SPtr<MbSolid> body);
  // None for a face no side holds (a face an operation made) or no face.
  std::optional<ProfileFaceKey> KeyOf(int face) const;
  // The side face whose middle is where the key's is (the face has not
  // moved), else the face of the key's side nearest its point in the
  // section; none when no face of the body lies on that side.
  std::optional<int> Find(const ProfileFaceKey& key) const;

  // What a face is compared by: its surface and a point of it.
  struct Surface {
    bool flat = false;
    MbCartPoint3D origin;  // of the plane, or of the cylinder's axis
    MbVector3D normal;     // outward normal of a plane; a cylinder's axis
    double radius = 0.0;
    std::vector<MbCartPoint3D> corners;
    MbCartPoint3D middle;
  };

private:
  ProfileFaces(SPtr<MbSolid> body, MbPlacement3D start, MbPlacement3D section,
               std::vector<std::optional<Surface>> sides)
      : m_body(std::move(body)), m_start(start), m_section(section), m_sides(std::move(sides)) {}
  std::optional<int> SideOf(const Surface& face) const;

  SPtr<MbSolid> m_body;
  MbPlacement3D m_start;
  MbPlacement3D m_section;  // the section as drawn -> space (left-handed when mirrored)
  std::vector<std::optional<Surface>> m_sides;
};

}  // namespace mardune
