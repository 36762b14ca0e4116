#pragma once
// The operation-faces overlay: while an operation's command runs, the faces
// the operation makes on the bodies it acts on are shown in a colour of
// their own over the phantom, one overlay per work object of the editor.
// Every operation editor (cuts, bladings, roundings, ...) shows it the same
// way through UpdateOperationFacesHighlighting.
#include "mardune/ShapeEditor.h"

namespace OperationFaces {

// The overlay's colour (red) and its shading (ambient, diffuse, specularity,
// shininess, transparency, emission).
inline constexpr COLORREF kColor = 255;
inline constexpr zkapi::OpticalCoefficients kOptical{.ambient = 0.5,
                                                     .diffuse = 0.0,
                                                     .specularity = 0.0,
                                                     .shininess = 0.8,
                                                     .transparency = 1.0,
                                                     .emission = 1.0};

// Shows the faces each work object made in its last phantom
// (UserObjectParam::m_operationFaces), or hides the overlays when show is
// false or an object made none: a hidden overlay keeps no mesh.
void UpdateOperationFacesHighlighting(ShapeEditor& editor, bool show);

// The triangles of the faces (points three floats a point, indices three a
// triangle); false when none could be meshed.
bool MeshFaces(const std::vector<SPtr<MbFace>>& faces, std::vector<float>& points, std::vector<std::int32_t>& indices);

}  // namespace OperationFaces
