#pragma once
// The framework's readers of the geometry inside a hull-structure XML export:
// a panel's coordinate system and the 2D contours (plate outlines, sections,
// cut-outs, traces on a flat panel). The element layout is described in
// docs/data.md, "Hull XML exports".
//
// Numbers are read strictly: an attribute or text that is absent reads as 0,
// one that is present must be a decimal number within the model extent. Whatever is malformed
// is refused with a reason naming the element; the out values are then left
// as they were.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "gemkern/MbContour.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/SPtr.h"

namespace import_xml {

// The most pieces a contour or a 3D trace of an export may have, and the most
// points a facet surface may have: every piece becomes a face of the solid
// built from it, some kilobytes each, so a contour of 300,000 pieces would
// take gigabytes. More is refused, naming the element.
inline constexpr std::size_t kMaxPieces = 20000;

// The whole text of an element: all its text and CDATA pieces, joined. A
// comment or a processing instruction splits the text into pieces, which
// are not pieces of it (child_value() gives only the first).
std::string ElementText(const pugi::xml_node& node);

// A number of the export: nullopt (with a reason) for a text that is not a
// decimal number within the model extent; 0 for an empty text.
std::optional<double> ReadNumber(const char* text, std::wstring* error);

// Reads a CoordSys element (Origin, Uaxis, Waxis, each with X, Y and Z) into
// the placement: origin at Origin, Z along Waxis, X towards Uaxis. The answer
// is the coordinate system as text (nine numbers: origin, U axis, W axis),
// empty when the element is refused (error set).
std::wstring getPlace(const pugi::xml_node& node, MbPlacement3D& place, std::wstring* error = nullptr);

// Reads the 2D contour of an element (StartPoint2d, then Segment2d elements,
// each with its end point Node2d and an optional arc height Amplitude2d) into
// the contour. With 'replace' the contour's segments are dropped first. A
// contour whose last node meets its start point is closed. False (error set,
// contour unchanged) for a malformed contour or one of more than kMaxPieces
// pieces.
bool getSectionData(const pugi::xml_node& node, bool replace, SPtr<MbContour>& contour,
                    std::wstring* error = nullptr);

// Reads the 3D trace of an element (StartPoint3d, then Segment3d elements
// each with its end point Node3d; X, Y and Z each) as the points of its
// straight pieces, start point first. False (error set, points unchanged)
// for a malformed trace or one of more than kMaxPieces pieces.
bool getTracePoints(const pugi::xml_node& node, std::vector<MbCartPoint3D>& points, std::wstring* error = nullptr);

// The placement of a coordinate-system text that getPlace gave; nullopt for
// a text that is not nine numbers making such a system.
std::optional<MbPlacement3D> placeOfText(const std::wstring& text);

// Reads the facets of a FacetSurface element: rows of points (StripRow, each
// with its Point elements, X Y Z), every row as many points as the first and
// at least two, at least two rows. Each four neighbouring points of two rows
// make a facet (row i point j, j + 1, row i + 1 point j + 1, j), split into
// two triangles where it is not plane; facets of no area are left out.
// False (error set, facets unchanged) for a malformed surface, one of more
// than kMaxPieces points or one of no facet.
bool getFacets(const pugi::xml_node& node, std::vector<std::vector<MbCartPoint3D>>& facets,
               std::wstring* error = nullptr);

}  // namespace import_xml
