/*
 * Counts the faces left once neighbouring faces that share a surface are joined into one; the
 * joined shape serves the count alone and the solid's own face count is the fallback.
 */
#include "gemkern/SolidFaces.h"

#include "Occt.h"
#include "SolidAccess.h"

#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

using gemkern::detail::SolidAccess;
namespace occt = gemkern::occt;

namespace mathFuncs {

std::size_t MergedFacesCount(const MbSolid& solid) {
  return occt::Guarded(nullptr, "merged faces", solid.GetFacesCount(), [&] {
    ShapeUpgrade_UnifySameDomain unify(SolidAccess::Shape(solid), true, true, false);
    unify.Build();
    TopTools_IndexedMapOfShape faces;
    // The map holds a face once however often it is met.
    TopExp::MapShapes(unify.Shape(), TopAbs_FACE, faces);
    return static_cast<std::size_t>(faces.Extent());
  });
}

}  // namespace mathFuncs
