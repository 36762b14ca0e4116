#pragma once
// Triangles approximating the faces of a solid (for display and export).

#include <gemkern/MbCartPoint3D.h>
#include <gemkern/MbVector3D.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class MbMesh {
public:
  // One normal per point: the outward normal of the face at that point. Faces
  // do not share points, so edges stay sharp.
  std::vector<MbCartPoint3D> points;
  std::vector<MbVector3D> normals;
  // Three point indices a triangle, counter-clockwise seen from outside.
  std::vector<std::uint32_t> triangles;

  bool IsEmpty() const { return triangles.empty(); }
  std::size_t TrianglesCount() const { return triangles.size() / 3; }
  void Clear() { *this = MbMesh(); }
  // Appends the triangles of another mesh.
  void AddMesh(const MbMesh& other);
};
