// The operation-faces overlay.
#include "operations/OperationFaces.h"

#include "gemkern/MbFace.h"
#include "gemkern/MbMesh.h"
#include "gemkern/MbStepData.h"

namespace OperationFaces {

namespace {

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
    if (!face || !face->CalculateMesh(MbStepData(ist_SpaceStep, kSag), mesh)) continue;
    const auto base = static_cast<std::int32_t>(points.size() / 3);
    for (const auto& p : mesh.points) {
      points.push_back(static_cast<float>(p.x));
      points.push_back(static_cast<float>(p.y));
      points.push_back(static_cast<float>(p.z));
    }
    for (auto index : mesh.triangles) indices.push_back(base + static_cast<std::int32_t>(index));
  }
  return !indices.empty();
}

void UpdateOperationFacesHighlighting(ShapeEditor& editor, bool show) {
  auto manager = editor.GetTessMng();
  for (auto& object : editor.GetWorkObjects()) {
    std::vector<float> points;
    std::vector<std::int32_t> indices;
    if (!show || !editor.IsVisiblePhantom(object) || !MeshFaces(object.m_operationFaces, points, indices)) {
      Hide(object);
      continue;
    }
    if (!object.m_OperationFacesPhantom && manager) object.m_OperationFacesPhantom = manager->CreateObject();
    if (!object.m_OperationFacesPhantom) continue;
    object.m_OperationFacesPhantom->SetPlacements(kIdentity);
    object.m_OperationFacesPhantom->SetTriangles(points, indices);
    object.m_OperationFacesPhantom->SetColor(kColor, kTransparency);
    object.m_OperationFacesPhantom->Show(true);
  }
}

}  // namespace OperationFaces
