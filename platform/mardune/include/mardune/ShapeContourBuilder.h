#pragma once
// The framework's section templates: the contours of a rolled section from
// its template name (the profile code of the section parameters) and its
// sizes (size name -> mm, as the section parameters give them).
//
// Templates: "L" (equal angle) and "LU" (unequal angle), "I" (I-beam), "U"
// (channel), "RECPH" (square or rectangular hollow section), "RPH" (round
// pipe). Sections lie in their own plane with the origin at the centre of
// the bounding rectangle, x to the right, y up; the outer contour runs
// counter-clockwise and holes clockwise (docs/geometry.md, "Profiles").
// I-beams and channels whose sizes carry "Уклон внутренних граней полок"
// (percent) get flanges sloped by it around their mean thickness; without it
// the flanges are parallel.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "mardune/MetalStructParam.h"

// Which application asks; every application gets the same contours.
enum ContourBuilderApp : std::int32_t { cba_None = 0, cba_Other = 1, cba_ShipHull = 2 };

// Names of the flat outer faces of a section ("bottom", "top", "left",
// "right": the segments of the outer contour lying on that side of the
// bounding rectangle) -> indices of those segments in contour 0.
using NamedFaces = std::map<std::wstring, std::vector<std::size_t>>;

namespace ShapeContourBuilder {

// The template names this builder knows.
std::vector<std::wstring> TemplateNames();

// Fills contours (outer first) and faces. False, with contours and faces
// empty and a reason in error, for an unknown template, a missing or
// non-positive size, or sizes that make no section (walls that do not fit,
// radii that do not fit their corners).
bool CalcShapeContour(ContourBuilderApp app, const std::wstring& templateName, const MapSizes& sizes,
                      MbContourPtrList& contours, NamedFaces& faces, std::wstring* error = nullptr);

}  // namespace ShapeContourBuilder
