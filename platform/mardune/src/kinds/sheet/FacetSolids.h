#pragma once
// The solids of a surface given by its facets (a curved plate of an import):
// the facets thickened along the surface's normals, each connected piece of
// the surface one closed solid made in one pass (docs/geometry.md, "Surface
// plates").
#include <string>
#include <vector>

#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbSolid.h"
#include "gemkern/SPtr.h"

namespace mardune {

// The layer between the distances 'start' and 'start + length' along the
// facets' normals (the right-hand turn of their points), one solid for each
// piece of facets that share points, in the order of their first facets.
// Empty when the facets do not make a surface that can be thickened so
// (none, facets turned unlike each other, more than two along a side, a fold
// sharper than 120 degrees): such facets are thickened one by one. Empty with
// the kernel's reason as 'error' when the facets make such a surface but its
// layer is no solid: that layer is not made otherwise.
std::vector<SPtr<MbSolid>> ThickFacetSolids(const std::vector<std::vector<MbCartPoint3D>>& facets, double start,
                                            double length, std::string& error);

}  // namespace mardune
