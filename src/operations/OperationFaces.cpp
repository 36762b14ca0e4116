// The operation-faces overlay.
#include "operations/OperationFaces.h"

#include "zkapi/tessellation.h"

#include "gemkern/MbFace.h"
#include "gemkern/MbMesh.h"
#include "gemkern/MbStepData.h"
#include "mardune/ZelkorApplGeometry.h"

namespace OperationFaces {

namespace {

// Shows the faces recorded in each work object as a triangle overlay of its own.
// UpdateOperationFacesHighlighting hides the overlay of an object that is not to be shown or has
// no faces, and otherwise creates it on first need and reuses it afterwards. Meshing is put off:
// the overlay receives a function that calls MeshFaces.
constexpr double kSag = 1.0;  // mm, as the phantoms

// The overlay lies in place: its placement is the identity matrix.
const std::vector<double> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void Hide(UserObjectParam& object) {
  if (!object.m_OperationFacesPhantom) return;
  object.m_OperationFacesPhantom->Clear();
  object.m_OperationFacesPhantom->Show(false);
}

}  // namespace

bool MeshFaces(const std::vector<SPtr<MbFace>>& faces, std::vector<float>& points,
               std::vector<std::int32_t>& indices) {
  for (const auto& face : faces) {
    MbMesh mesh;
    // A null face or one that fails to mesh is skipped, and the others still count.
    if (face && face->CalculateMesh(MbStepData(ist_SpaceStep, kSag), mesh)) ZelkorAppl::AppendMesh(mesh, points, indices);
  }
  return !indices.empty();
}

void UpdateOperationFacesHighlighting(ShapeEditor& editor, bool show) {
  auto manager = editor.GetTessMng();
  for (auto& object : editor.GetWorkObjects()) {
    if (!show || !editor.IsVisiblePhantom(object) || object.m_operationFaces.empty()) {
      Hide(object);
      continue;
    }
    if (!object.m_OperationFacesPhantom && manager) object.m_OperationFacesPhantom = manager->CreateObject();
    if (!object.m_OperationFacesPhantom) continue;
    object.m_OperationFacesPhantom->SetPlacements(kIdentity);
    // Meshed when the view draws the overlay.
    object.m_OperationFacesPhantom->SetTriangleSource(
        [faces = object.m_operationFaces](std::vector<float>& points, std::vector<std::int32_t>& indices) {
          // The lambda owns a copy of the face list, so later changes to the work object's list do
          // not reach it.
          MeshFaces(faces, points, indices);
        });
    if (const IExternalTessellationLookPtr look{object.m_OperationFacesPhantom}) look->SetAppearance(kColor, kOptical);
    object.m_OperationFacesPhantom->Show(true);
  }
}

}  // namespace OperationFaces
