// Many lines against one solid (MbSolidLineProbe): each face's box, surface
// and loop classifiers are made once and kept from line to line.
#include "Occt.h"
#include "SolidAccess.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Bnd_Box2d.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Line.hxx>
#include <IntCurveSurface_HInter.hxx>
#include <IntCurveSurface_IntersectionPoint.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Lin.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

using gemkern::detail::SolidAccess;
namespace occt = gemkern::occt;

namespace {

// Where points of a face's surface lie against the face's loops. A loop
// classifier discretizes every loop it is made with and tests a point
// against each of them; on a plate of N holes that is N polygons a point.
// A flat face of inner loops is therefore taken apart: a point is tested
// against the outer loop and only the inner loops whose box on the surface
// it comes near, by a classifier made for that set of loops (a point beside
// no hole, the usual case, by the outer loop's alone). A loop whose box is
// away from the point holds no part of the face's boundary near it, so the
// answer is the whole face's. A face on another surface (where a point may
// stand for another a period away) is classified whole.
class FaceLoops {
public:
  FaceLoops(const TopoDS_Face& face, const BRepAdaptor_Surface& surface) : m_face(face) {
    if (surface.GetType() != GeomAbs_Plane)
      return;
    m_outer = BRepTools::OuterWire(face);
    // Nearer than this to an inner loop's box, a point is tested against it.
    const double near = 1e-3 + 10.0 * BRep_Tool::MaxTolerance(face, TopAbs_EDGE);
    for (TopoDS_Iterator loop(face); loop.More(); loop.Next()) {
      if (loop.Value().ShapeType() != TopAbs_WIRE || loop.Value().IsSame(m_outer))
        continue;
      Bnd_Box2d box;
      BRepTools::AddUVBounds(face, TopoDS::Wire(loop.Value()), box);
      box.Enlarge(near);
      m_inner.push_back({TopoDS::Wire(loop.Value()), box});
    }
  }

  TopAbs_State Classify(const gp_Pnt2d& point) {
    std::vector<std::size_t> near;
    if (!m_outer.IsNull())
      for (std::size_t i = 0; i < m_inner.size(); ++i)
        if (!m_inner[i].box.IsOut(point))
          near.push_back(i);
    std::unique_ptr<BRepTopAdaptor_FClass2d>& classifier = m_classifiers[near];
    if (!classifier)
      classifier = std::make_unique<BRepTopAdaptor_FClass2d>(FaceOf(near), Precision::Confusion());
    return classifier->Perform(point);
  }

private:
  struct InnerLoop {
    TopoDS_Wire wire;
    Bnd_Box2d box;
  };

  // The face, or for a flat face of inner loops one with the outer loop
  // and the inner loops given, on the same surface.
  TopoDS_Face FaceOf(const std::vector<std::size_t>& inner) const {
    if (m_outer.IsNull() || m_inner.empty())
      return m_face;
    TopoDS_Face part = TopoDS::Face(m_face.EmptyCopied());
    BRep_Builder builder;
    builder.Add(part, m_outer);
    for (const std::size_t i : inner)
      builder.Add(part, m_inner[i].wire);
    return part;
  }

  TopoDS_Face m_face;
  TopoDS_Wire m_outer;  // null where the face is classified whole
  std::vector<InnerLoop> m_inner;
  std::map<std::vector<std::size_t>, std::unique_ptr<BRepTopAdaptor_FClass2d>> m_classifiers;
};

}  // namespace

// Each face as the lines meet it: its box taken at once, its bounded surface
// and its loops made when a line first comes near it.
struct MbSolidLineProbe::Impl {
  struct Face {
    TopoDS_Face face;
    Bnd_Box box;
    Handle(BRepAdaptor_Surface) surface;
    std::unique_ptr<FaceLoops> loops;
  };
  std::vector<Face> faces;
  IntCurveSurface_HInter crossing;

  // The crossings of the line with one face's surface that lie on the face.
  void AddCrossings(Face& face, const Handle(GeomAdaptor_Curve)& line, std::vector<double>& distances) {
    if (face.surface.IsNull()) {
      face.surface = new BRepAdaptor_Surface(face.face);
      face.loops = std::make_unique<FaceLoops>(face.face, *face.surface);
    }
    crossing.Perform(line, face.surface);
    for (int i = 1; i <= crossing.NbPoints(); ++i) {
      const IntCurveSurface_IntersectionPoint& point = crossing.Point(i);
      const TopAbs_State state = face.loops->Classify(gp_Pnt2d(point.U(), point.V()));
      if (state == TopAbs_IN || state == TopAbs_ON)
        distances.push_back(point.W());
    }
  }
};

MbSolidLineProbe::MbSolidLineProbe(const MbSolid& solid) : m_impl(std::make_unique<Impl>()) {
  const TopoDS_Shape& shape = SolidAccess::Shape(solid);
  occt::Guarded(nullptr, "line probe", false, [&] {
    for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
      Impl::Face face;
      face.face = TopoDS::Face(explorer.Current());
      BRepBndLib::Add(face.face, face.box);
      face.box.SetGap(Precision::Confusion());
      m_impl->faces.push_back(std::move(face));
    }
    return true;
  });
}

MbSolidLineProbe::~MbSolidLineProbe() = default;

std::vector<double> MbSolidLineProbe::Crossings(const MbAxis3D& line) const {
  std::vector<double> distances;
  if (line.GetAxisZ().IsZero() || !occt::IsFinite(line.GetAxisZ()) || !occt::IsFinite(line.GetOrigin()))
    return distances;
  const bool done = occt::Guarded(nullptr, "line probe", false, [&] {
    const gp_Lin whole(occt::ToGp(line.GetOrigin()), gp_Dir(occt::ToGp(line.GetAxisZ())));
    const Handle(GeomAdaptor_Curve) curve = new GeomAdaptor_Curve(new Geom_Line(whole));
    for (Impl::Face& face : m_impl->faces)
      if (!face.box.IsOut(whole))
        m_impl->AddCrossings(face, curve, distances);
    return true;
  });
  if (!done)
    distances.clear();
  std::sort(distances.begin(), distances.end());
  return distances;
}
