#pragma once
// Section contours of the parametric section descriptors, and the repair of
// small gaps in contours assembled from imported curves.
//
// Sections lie in the section plane with the origin at the centre of the
// section's bounding rectangle, x to the right and y up; outer contours run
// counter-clockwise, holes clockwise. A builder gives null (an empty pointer
// for the C shape) when the sizes describe no section: a size that is not a
// positive finite number, walls that do not fit, or faces that never meet.
#include <vector>

#include <gemkern/MbCartPoint.h>
#include <gemkern/MbContour.h>
#include <gemkern/MbRegion.h>

#include "IFC/ProfileDesc.h"

namespace aecmath {

// The new contours and regions belong to the caller.
MbContour* createRectangleShapeContour(const ProfileRectangleDesc& desc);
// A rectangle whose four corners are rounded by the radius (null when the
// radius does not fit the sides).
MbContour* createRoundedRectangleShapeContour(const ProfileRectangleDesc& desc, double radius);
MbRegion* createHollowRectangleShapeContour(const ProfileHollowRectangleDesc& desc);
MbContour* createEllipseShapeContour(const ProfileEllipseDesc& desc);
MbRegion* createHollowCircleShapeContour(const ProfileHollowCircleDesc& desc);
MbContour* createIShapeContour(const ProfileIShapeDesc& desc);
MbContour* createTShapeContour(const ProfileTShapeDesc& desc);
MbContour* createUShapeContour(const ProfileUShapeDesc& desc);
MbContour* createLShapeContour(const ProfileLShapeDesc& desc);
MbContourPtr createCShapeContour(const ProfileCShapeDesc& desc);

// Line segments from each point to the next; with closed, also from the last
// point back to the first unless they coincide. A single point gives one
// segment from the point to itself, no points an empty contour.
MbContourPtr createContour(const std::vector<MbCartPoint>& points, bool closed);

// Closes the contour's gaps when it should be closed and is not, or when it
// is not continuous.
void removeContourGaps(MbContour& contour, bool shouldBeClosed);

}  // namespace aecmath

// The widest gap between the end of a segment and the start of the next one
// (with closed, also from the last segment to the first); never below 1e-6.
double getMaxContourGap(const MbContour& contour, bool closed);
// Closes every gap up to the widest one; with shouldBeClosed the contour is
// marked closed first.
void removeGapsInContour(MbContour& contour, bool shouldBeClosed);
bool areThereAnyGapsInContour(const MbContour& contour, bool shouldBeClosed);
