// The faces a plane cut leaves on its plane, read from the section of the
// solid by the plane, without the cut solid.
//
// The cut's boolean (the solid and a box on the kept side, CutSolidByPlane)
// intersects the two, splits the box's face on the plane by the section
// edges, keeps the pieces inside the solid and then builds and classifies
// every other face of both into a new solid. A reader of the cut needs only
// the first of these pieces: here the box's face is split with the same edges
// in the same order, so the piece has the loops, edges and starting points the
// cut solid's face has; the rest of the boolean is left out.
//
// The general intersection of the solid with the box, which finds those edges
// for any solid, costs most of the time. Where the section is simple (the
// plane crossing straight edges, planar faces and round holes square to it)
// the edges are made here, face by face as the intersection gives them.

#include "Occt.h"
#include "SolidAccess.h"

#include <gemkern/SolidMaker.h>

#include <BOPAlgo_BuilderFace.hxx>
#include <BOPTools_AlgoTools.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <ElCLib.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <IntAna_QuadQuadGeo.hxx>
#include <IntTools_Curve.hxx>
#include <TopExp.hxx>
#include <TopTools_DataMapOfShapeShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Vertex.hxx>
#include <BOPAlgo_PaveFiller.hxx>
#include <BOPDS_Curve.hxx>
#include <BOPDS_DS.hxx>
#include <BOPDS_FaceInfo.hxx>
#include <BOPDS_Interf.hxx>
#include <BOPTools_AlgoTools2D.hxx>
#include <BOPTools_AlgoTools3D.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <IntTools_Context.hxx>
#include <Precision.hxx>
#include <TColStd_ListOfInteger.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>

using gemkern::detail::SolidAccess;
using gemkern::detail::SolidTopology;
namespace occt = gemkern::occt;

namespace {

using Faces = std::vector<SPtr<MbFace>>;

// How far (mm) a point is moved from an edge into a face beside it to see
// where that face lies.
constexpr double kSideStep = 1.0e-3;
// Below this sine of the angle between a face of the solid and the plane,
// which side of the face a point beside their section lies on is not told.
constexpr double kMinSideSine = 1.0e-3;
// A face of the cut solid lies on the plane (looser than any reader's test,
// so that no face a reader would take is left out).
constexpr double kOnPlaneDistance = 1.0e-4;
constexpr double kOnPlaneAngle = 1.0e-6;
// A vertex of the solid this near the plane (beyond its own tolerance), or an
// edge or face reaching this near it, is one the general intersection may
// find on the plane: the section is then not made directly.
constexpr double kNearPlane = 1.0e-4;

// The plane of a planar face; false for other faces.
bool PlaneOf(const TopoDS_Face& face, gp_Pln& plane) {
  const BRepAdaptor_Surface surface(face, false);
  if (surface.GetType() != GeomAbs_Plane)
    return false;
  plane = surface.Plane();
  return true;
}

using occt::OutwardNormal;
using occt::SurfaceNormal;

// The normal of the surface's parameters (dU x dV) at the edge's point of
// parameter t, which lies on the face: a plane's everywhere, a cylinder's
// straight out from its axis (in for a left-handed one), else from the
// point's parameters on the face.
gp_Vec SurfaceNormalAt(const TopoDS_Edge& edge, double t, const gp_Pnt& point, const TopoDS_Face& face) {
  const BRepAdaptor_Surface surface(face, false);
  if (surface.GetType() == GeomAbs_Plane)
    return gp_Vec(SurfaceNormal(surface.Plane()));
  if (surface.GetType() == GeomAbs_Cylinder) {
    const gp_Cylinder cylinder = surface.Cylinder();
    const gp_Ax1& axis = cylinder.Axis();
    const gp_Vec fromAxis(axis.Location(), point);
    const gp_Vec out = fromAxis - gp_Vec(axis.Direction()) * fromAxis.Dot(gp_Vec(axis.Direction()));
    return cylinder.Direct() ? out : out.Reversed();
  }
  double u = 0.0, v = 0.0;
  BOPTools_AlgoTools2D::PointOnSurface(edge, face, t, u, v);
  gp_Pnt onSurface;
  gp_Vec du, dv;
  surface.D1(u, v, onSurface, du, dv);
  return du.Crossed(dv);
}

// The outward normal of the face at the edge's point of parameter t.
bool OutwardNormalAt(const TopoDS_Edge& edge, double t, const gp_Pnt& point, const TopoDS_Face& face,
                     gp_Dir& normal) {
  const gp_Vec cross = SurfaceNormalAt(edge, t, point, face);
  if (cross.Magnitude() <= gp::Resolution())
    return false;
  normal = gp_Dir(cross);
  if (face.Orientation() == TopAbs_REVERSED)
    normal.Reverse();
  return true;
}

bool LiesOn(const gp_Pln& facePlane, const gp_Pln& cut, double distance, double angle) {
  return facePlane.Axis().IsParallel(cut.Axis(), angle) && cut.Distance(facePlane.Location()) <= distance;
}

// The one solid of the shape; null when it holds none or several.
TopoDS_Solid OnlySolid(const TopoDS_Shape& shape) {
  TopoDS_Solid solid;
  for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) {
    if (!solid.IsNull())
      return {};
    solid = TopoDS::Solid(e.Current());
  }
  return solid;
}

void AddOnce(TopTools_ListOfShape& list, const TopoDS_Shape& shape) {
  for (const TopoDS_Shape& item : list)
    if (item.IsSame(shape))
      return;
  list.Append(shape);
}

void AddFace(TopTools_IndexedDataMapOfShapeListOfShape& map, const TopoDS_Shape& edge, const TopoDS_Shape& face) {
  if (!map.Contains(edge))
    map.Add(edge, TopTools_ListOfShape());
  AddOnce(map.ChangeFromKey(edge), face);
}

// The box's face on the plane and what the cut's boolean splits it with: the
// face's own edges, then the solid's edges lying in it and the section edges,
// each both ways, in the boolean's order; for every edge on the face, the
// faces of the solid it lies on.
struct FaceSplit {
  TopoDS_Face face;
  TopTools_ListOfShape edges;
  TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
  Handle(IntTools_Context) context;
};

// The box's face on the plane, as the box has it; null when it has none.
TopoDS_Face BoxFaceOn(const TopoDS_Shape& box, const gp_Pln& cut) {
  for (TopExp_Explorer e(box, TopAbs_FACE); e.More(); e.Next()) {
    gp_Pln plane;
    if (PlaneOf(TopoDS::Face(e.Current()), plane) && LiesOn(plane, cut, Precision::Confusion(), Precision::Angular()))
      return TopoDS::Face(e.Current());
  }
  return {};
}

// The box face's own edges, forward, which begin the splitting edges.
void AddOwnEdges(const TopoDS_Face& face, TopTools_ListOfShape& edges) {
  TopoDS_Face forward = face;
  forward.Orientation(TopAbs_FORWARD);
  for (TopExp_Explorer e(forward, TopAbs_EDGE); e.More(); e.Next())
    edges.Append(e.Current());
}

void AddBothWays(TopoDS_Shape edge, TopTools_ListOfShape& edges) {
  edge.Orientation(TopAbs_FORWARD);
  edges.Append(edge);
  edge.Orientation(TopAbs_REVERSED);
  edges.Append(edge);
}

// The splitting edges get their curves on the box's plane.
void BuildPCurves(FaceSplit& split) {
  TopoDS_Face forward = split.face;
  forward.Orientation(TopAbs_FORWARD);
  BRepLib::BuildPCurveForEdgesOnPlane(split.edges, forward);
}

// The section by the general intersection of the solid with the kept-side
// box, as the cut's boolean makes it.
class GeneralSection {
public:
  GeneralSection(const MbSolid& solid, const TopoDS_Shape& box, const gp_Pln& cut) {
    TopTools_ListOfShape arguments;
    arguments.Append(SolidAccess::Shape(solid));
    arguments.Append(box);
    m_filler.SetArguments(arguments);
    m_filler.SetRunParallel(false);
    m_filler.SetNonDestructive(true);  // the solid may share its shape with others
    m_filler.Perform();
    if (m_filler.HasErrors())
      return;
    const TopoDS_Face face = BoxFaceOn(box, cut);
    const int index = face.IsNull() ? -1 : DS().Index(face);
    if (index >= 0 && DS().HasFaceInfo(index))
      m_faceIndex = index;
  }

  // False when the plane runs along a face of the solid or an edge of the
  // box's face is cut.
  bool Split(const SolidTopology& solidTopology, FaceSplit& split) const {
    const BOPDS_DS& ds = DS();
    if (m_faceIndex < 0)
      return false;
    const BOPDS_FaceInfo& info = ds.FaceInfo(m_faceIndex);
    TColStd_ListOfInteger alone;
    ds.AloneVertices(m_faceIndex, alone);
    if (!alone.IsEmpty() || !info.PaveBlocksOn().IsEmpty() || TouchesFace())
      return false;
    split.face = TopoDS::Face(ds.Shape(m_faceIndex));
    AddOwnEdges(split.face, split.edges);
    for (const TopoDS_Shape& edge : split.edges) {
      const int index = ds.Index(edge);
      if (index < 0)
        return false;
      if (ds.HasPaveBlocks(index)) {
        const Handle(BOPDS_PaveBlock)& block = ds.PaveBlocks(index).First();
        if (ds.PaveBlocks(index).Extent() != 1 || block->Edge() != index || ds.IsCommonBlock(block))
          return false;
      }
    }
    for (const BOPDS_IndexedMapOfPaveBlock* blocks : {&info.PaveBlocksIn(), &info.PaveBlocksSc()}) {
      for (int i = 1; i <= blocks->Extent(); ++i) {
        const int index = blocks->FindKey(i)->Edge();
        if (index < 0)
          return false;
        AddBothWays(ds.Shape(index), split.edges);
      }
    }
    BuildPCurves(split);
    split.edgeFaces = EdgeFaces(solidTopology);
    split.context = m_filler.Context();
    return true;
  }

private:
  BOPDS_DS& DS() const { return *m_filler.PDS(); }

  // Whether the box's face meets a face of the solid along a surface.
  bool TouchesFace() const {
    const BOPDS_VectorOfInterfFF& interferences = DS().InterfFF();
    for (int i = 0; i < interferences.Length(); ++i) {
      const BOPDS_InterfFF& interference = interferences(i);
      int first = 0, second = 0;
      interference.Indices(first, second);
      if ((first == m_faceIndex || second == m_faceIndex) && interference.TangentFaces())
        return true;
    }
    return false;
  }

  // The faces whose section with the box's face made an edge, and for an
  // edge of the solid in the plane the faces around that edge.
  TopTools_IndexedDataMapOfShapeListOfShape EdgeFaces(const SolidTopology& solidTopology) const {
    const BOPDS_DS& ds = DS();
    TopTools_IndexedDataMapOfShapeListOfShape faces;
    const BOPDS_VectorOfInterfFF& interferences = DS().InterfFF();
    for (int i = 0; i < interferences.Length(); ++i) {
      const BOPDS_InterfFF& interference = interferences(i);
      int first = 0, second = 0;
      interference.Indices(first, second);
      if (first != m_faceIndex && second != m_faceIndex)
        continue;
      const TopoDS_Shape& face = ds.Shape(first == m_faceIndex ? second : first);
      const BOPDS_VectorOfCurve& curves = interference.Curves();
      for (int j = 0; j < curves.Length(); ++j)
        for (const Handle(BOPDS_PaveBlock)& block : curves(j).PaveBlocks())
          if (block->HasEdge())
            AddFace(faces, ds.Shape(block->Edge()), face);
    }
    const BOPDS_IndexedMapOfPaveBlock& in = ds.FaceInfo(m_faceIndex).PaveBlocksIn();
    for (int i = 1; i <= in.Extent(); ++i) {
      const Handle(BOPDS_PaveBlock)& block = in(i);
      const int original = block->OriginalEdge();
      if (original < 0 || !block->HasEdge())
        continue;
      if (const TopTools_ListOfShape* around = solidTopology.edgeFaces.Seek(ds.Shape(original)))
        for (const TopoDS_Shape& face : *around)
          AddFace(faces, ds.Shape(block->Edge()), face);
    }
    return faces;
  }

  // Its queries are not const.
  mutable BOPAlgo_PaveFiller m_filler;
  int m_faceIndex = -1;
};

// The same section made here, without the general intersection, where it is
// simple: no vertex of the solid lies on the plane, every edge the plane
// crosses is straight (so it crosses once), and every face it crosses is
// planar (its section a line) or a cylinder square to the plane (a circle,
// crossed by one edge: a round hole's wall). Each face's pieces are made as
// the boolean makes them: face by face in the solid's order, the pieces of a
// line from one crossed edge to the next along the line where they lie in
// the face, each crossing one vertex shared by the faces beside its edge.
class OwnSection {
public:
  OwnSection(const SolidTopology& solidTopology, const gp_Pln& cut)
      : m_solid(solidTopology), m_cut(cut), m_normal(cut.Axis().Direction()) {}

  // False when the section is not simple.
  bool Split(const TopoDS_Face& boxFace, FaceSplit& split) {
    if (boxFace.IsNull() || !CrossEdges())
      return false;
    split.face = boxFace;
    AddOwnEdges(boxFace, split.edges);
    split.context = new IntTools_Context();
    m_box = BRepAdaptor_Surface(boxFace, false).Plane();
    for (int i = 1; i <= m_solid.faces.Extent(); ++i)
      if (!SectionOfFace(TopoDS::Face(m_solid.faces(i)), split))
        return false;
    BuildPCurves(split);
    return true;
  }

private:
  double Distance(const gp_Pnt& point) const { return gp_Vec(m_cut.Location(), point).Dot(gp_Vec(m_normal)); }

  // Whether the box lies wholly on one side of the plane, clear of it.
  bool Clear(const Bnd_Box& box) const {
    if (box.IsVoid())
      return true;
    double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
    box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
    bool below = false, above = false;
    for (const double x : {xmin, xmax})
      for (const double y : {ymin, ymax})
        for (const double z : {zmin, zmax}) {
          const double d = Distance(gp_Pnt(x, y, z));
          below = below || d < kNearPlane;
          above = above || d > -kNearPlane;
        }
    return !(below && above);
  }

  // The vertex where the plane crosses each edge it crosses; false where a
  // vertex lies on the plane or an edge that is not straight reaches it.
  bool CrossEdges() {
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(m_solid.shape, TopAbs_VERTEX, vertices);
    for (int i = 1; i <= vertices.Extent(); ++i) {
      const TopoDS_Vertex& vertex = TopoDS::Vertex(vertices(i));
      if (std::fabs(Distance(BRep_Tool::Pnt(vertex))) <= kNearPlane + BRep_Tool::Tolerance(vertex))
        return false;
    }
    for (int i = 1; i <= m_solid.edgeFaces.Extent(); ++i) {
      const TopoDS_Edge& edge = TopoDS::Edge(m_solid.edgeFaces.FindKey(i));
      if (BRep_Tool::Degenerated(edge))
        continue;
      const BRepAdaptor_Curve curve(edge);
      if (curve.GetType() != GeomAbs_Line) {
        Bnd_Box box;
        BRepBndLib::Add(edge, box, false);
        if (!Clear(box))
          return false;
        continue;
      }
      const double first = curve.FirstParameter(), last = curve.LastParameter();
      const double d1 = Distance(curve.Value(first)), d2 = Distance(curve.Value(last));
      if ((d1 < 0.0) == (d2 < 0.0))
        continue;
      TopoDS_Vertex vertex;
      BRep_Builder().MakeVertex(vertex, curve.Value(first + (last - first) * d1 / (d1 - d2)),
                                std::max(Precision::Confusion(), BRep_Tool::Tolerance(edge)));
      m_crossings.Bind(edge, vertex);
    }
    return true;
  }

  // The vertices where the plane crosses the face's edges.
  std::vector<TopoDS_Vertex> CrossingsOf(const TopoDS_Face& face) const {
    std::vector<TopoDS_Vertex> crossings;
    TopTools_MapOfShape seen;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next())
      if (seen.Add(e.Current()))
        if (const TopoDS_Shape* vertex = m_crossings.Seek(e.Current()))
          crossings.push_back(TopoDS::Vertex(*vertex));
    return crossings;
  }

  bool SectionOfFace(const TopoDS_Face& face, FaceSplit& split) {
    const std::vector<TopoDS_Vertex> crossings = CrossingsOf(face);
    const BRepAdaptor_Surface surface(face, false);
    const GeomAbs_SurfaceType type = surface.GetType();
    if (crossings.empty()) {
      // A plane or a cylinder the plane crosses has an edge it crosses (a
      // whole cylinder its seam).
      if (type == GeomAbs_Plane || type == GeomAbs_Cylinder)
        return true;
      Bnd_Box box;
      BRepBndLib::Add(face, box, false);
      return Clear(box);
    }
    if (type == GeomAbs_Plane) {
      // The solid's face first, as the intersection pairs them: the line
      // runs the same way, so its pieces come in the same order.
      const IntAna_QuadQuadGeo section(surface.Plane(), m_box, Precision::Angular(), Precision::Confusion());
      if (!section.IsDone() || section.TypeInter() != IntAna_Line || section.NbSolutions() != 1)
        return false;
      return LinePieces(face, section.Line(1), crossings, split);
    }
    if (type == GeomAbs_Cylinder && crossings.size() == 1) {
      const IntAna_QuadQuadGeo section(m_box, surface.Cylinder(), Precision::Angular(), Precision::Confusion());
      if (!section.IsDone() || section.TypeInter() != IntAna_Circle || section.NbSolutions() != 1)
        return false;
      const gp_Circ circle = section.Circle(1);
      const double start = ElCLib::Parameter(circle, BRep_Tool::Pnt(crossings.front()));
      if (!split.context->IsValidPointForFace(ElCLib::Value(start + M_PI, circle), face, Precision::Confusion()))
        return false;
      AddPiece(face, new Geom_Circle(circle), crossings.front(), start, crossings.front(), start + 2.0 * M_PI, split);
      return true;
    }
    return false;
  }

  // The pieces of the line between the crossings along it that lie in the
  // face.
  bool LinePieces(const TopoDS_Face& face, const gp_Lin& line, const std::vector<TopoDS_Vertex>& crossings,
                  FaceSplit& split) {
    std::vector<std::pair<double, TopoDS_Vertex>> along;
    for (const TopoDS_Vertex& vertex : crossings)
      along.emplace_back(ElCLib::Parameter(line, BRep_Tool::Pnt(vertex)), vertex);
    std::sort(along.begin(), along.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const Handle(Geom_Line) curve = new Geom_Line(line);
    for (std::size_t i = 1; i < along.size(); ++i) {
      const auto& [from, start] = along[i - 1];
      const auto& [to, end] = along[i];
      if (to - from <= Precision::Confusion())
        return false;
      if (split.context->IsValidPointForFace(ElCLib::Value(0.5 * (from + to), line), face, Precision::Confusion()))
        AddPiece(face, curve, start, from, end, to, split);
    }
    return true;
  }

  void AddPiece(const TopoDS_Face& face, const Handle(Geom_Curve)& curve, const TopoDS_Vertex& start, double from,
                const TopoDS_Vertex& end, double to, FaceSplit& split) {
    TopoDS_Edge edge;
    BOPTools_AlgoTools::MakeEdge(IntTools_Curve(curve, nullptr, nullptr), start, from, end, to,
                                 Precision::Confusion(), edge);
    AddBothWays(edge, split.edges);
    AddFace(split.edgeFaces, edge, face);
  }

  const SolidTopology& m_solid;
  const gp_Pln m_cut;
  const gp_Dir m_normal;
  gp_Pln m_box;
  TopTools_DataMapOfShapeShape m_crossings;
};

// The piece of the box's face inside the solid, from the split.
class InnerFaceOfSplit {
public:
  InnerFaceOfSplit(const MbSolid& solid, const gp_Dir& keptSide, const FaceSplit& split)
      : m_solid(solid), m_keptSide(keptSide), m_split(split) {
    TopExp::MapShapes(split.face, TopAbs_EDGE, m_boxEdges);
  }

  // The piece, turned outward of the kept side, with the face of the solid
  // beside each of its edges; null when it is not one piece.
  SPtr<MbFace> Face() const {
    const TopoDS_Solid solid = OnlySolid(SolidAccess::Shape(m_solid));
    if (solid.IsNull())
      return {};
    BOPAlgo_BuilderFace builder;
    builder.SetFace(m_split.face);
    builder.SetShapes(m_split.edges);
    builder.SetContext(m_split.context);
    builder.SetRunParallel(false);
    builder.Perform();
    if (builder.HasErrors())
      return {};
    const auto solidTopology = SolidAccess::Topology(m_solid);
    TopoDS_Face inner;
    for (const TopoDS_Shape& area : builder.Areas()) {
      if (!IsInside(TopoDS::Face(area), solid, *solidTopology))
        continue;
      if (!inner.IsNull())
        return {};
      inner = TopoDS::Face(area);
    }
    return inner.IsNull() ? SPtr<MbFace>() : MakeFace(inner, solidTopology);
  }

private:
  // A piece of the split face is inside the solid: none of its edges is one
  // of the box's own, and the piece lies inside the solid (SideOfFace, or
  // where that cannot tell, a point within the piece classified).
  bool IsInside(const TopoDS_Face& area, const TopoDS_Solid& solid, const SolidTopology& solidTopology) const {
    for (TopExp_Explorer e(area, TopAbs_EDGE); e.More(); e.Next())
      if (m_boxEdges.Contains(e.Current()))
        return false;
    const TopAbs_State side = SideOfFace(area, solidTopology);
    if (side != TopAbs_UNKNOWN)
      return side == TopAbs_IN;
    const Handle(IntTools_Context)& context = m_split.context;
    gp_Pnt point;
    gp_Pnt2d uv;
    if (BOPTools_AlgoTools3D::PointInFace(area, point, uv, context) != 0)
      return false;
    BRepClass3d_SolidClassifier& classifier = context->SolidClassifier(solid);
    classifier.Perform(point, Precision::Confusion());
    return classifier.State() == TopAbs_IN;
  }

  // On which side of the solid's boundary the piece lies, seen at an edge
  // the plane's section with one face of the solid made: a point of the
  // piece beside the edge is behind that face's outward normal (inside) or
  // in front of it (outside). Unknown where no edge lies on one face only or
  // the face meets the plane at too small an angle to tell.
  TopAbs_State SideOfFace(const TopoDS_Face& area, const SolidTopology& solidTopology) const {
    const Handle(IntTools_Context)& context = m_split.context;
    for (TopExp_Explorer e(area, TopAbs_EDGE); e.More(); e.Next()) {
      const TopTools_ListOfShape* faces = m_split.edgeFaces.Seek(e.Current());
      std::size_t index = 0;
      if (!faces || faces->Extent() != 1 || !solidTopology.FaceIndex(faces->First(), index))
        continue;
      const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
      double first = 0.0, last = 0.0;
      const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
      if (curve.IsNull())
        continue;
      const double t = 0.5 * (first + last);
      gp_Pnt beside;
      gp_Pnt2d uv;
      if (BOPTools_AlgoTools3D::PointInFace(area, edge, t, kSideStep, beside, uv, context) != 0)
        continue;
      const gp_Pnt onEdge = curve->Value(t);
      gp_Dir outward;
      if (!OutwardNormalAt(edge, t, onEdge, solidTopology.Face(index), outward))
        continue;
      const double side = gp_Vec(onEdge, beside).Dot(gp_Vec(outward));
      if (std::fabs(side) > kSideStep * kMinSideSine)
        return side < 0.0 ? TopAbs_IN : TopAbs_OUT;
    }
    return TopAbs_UNKNOWN;
  }

  // Of the faces an edge lies on, the one that reaches from the edge into the
  // kept side (the one the cut solid keeps beside the edge); null when not
  // exactly one does.
  TopoDS_Face KeptNeighbour(const TopoDS_Edge& edge, const TopTools_ListOfShape& faces) const {
    if (faces.Extent() == 1)
      return TopoDS::Face(faces.First());
    const BRepAdaptor_Curve curve(edge);
    gp_Pnt middle;
    gp_Vec tangent;
    curve.D1(0.5 * (curve.FirstParameter() + curve.LastParameter()), middle, tangent);
    TopoDS_Face kept;
    for (const TopoDS_Shape& shape : faces) {
      const TopoDS_Face& face = TopoDS::Face(shape);
      gp_Pln plane;
      if (!PlaneOf(face, plane))
        return {};
      gp_Vec across = gp_Vec(SurfaceNormal(plane)).Crossed(tangent);
      if (across.Magnitude() <= gp::Resolution() ||
          std::fabs(gp_Vec(m_keptSide).Dot(across.Normalized())) < kMinSideSine)
        return {};
      across.Normalize();
      if (gp_Vec(m_keptSide).Dot(across) < 0.0)
        across.Reverse();
      if (!m_split.context->IsValidPointForFace(middle.Translated(across * kSideStep), face, Precision::Confusion()))
        continue;
      if (!kept.IsNull())
        return {};
      kept = face;
    }
    return kept;
  }

  // The piece as a face whose edges' neighbours are the solid's faces.
  SPtr<MbFace> MakeFace(TopoDS_Face piece, const std::shared_ptr<const SolidTopology>& solidTopology) const {
    gp_Pln plane;
    if (!PlaneOf(piece, plane))
      return {};
    if (OutwardNormal(piece, plane).Dot(m_keptSide) > 0.0)
      piece.Reverse();
    auto topology = std::make_shared<SolidTopology>();
    TopoDS_Compound compound;
    BRep_Builder builder;
    builder.MakeCompound(compound);
    builder.Add(compound, piece);
    topology->shape = compound;
    topology->faces.Add(piece);
    for (int i = 1; i <= solidTopology->faces.Extent(); ++i)
      topology->faces.Add(solidTopology->faces(i));
    for (TopExp_Explorer e(piece, TopAbs_EDGE); e.More(); e.Next()) {
      if (topology->edgeFaces.Contains(e.Current()))
        continue;
      const TopTools_ListOfShape* faces = m_split.edgeFaces.Seek(e.Current());
      const TopoDS_Face neighbour = faces ? KeptNeighbour(TopoDS::Edge(e.Current()), *faces) : TopoDS_Face();
      if (neighbour.IsNull())
        return {};
      TopTools_ListOfShape around;
      around.Append(piece);
      around.Append(neighbour);
      topology->edgeFaces.Add(e.Current(), around);
    }
    return SolidAccess::MakeFace(topology, 0);
  }

  const MbSolid& m_solid;
  const gp_Dir m_keptSide;
  const FaceSplit& m_split;
  TopTools_IndexedMapOfShape m_boxEdges;
};

// The split of the box's face on the plane, as the section asked for makes
// it; false when that section cannot.
bool SplitBoxFace(const MbSolid& solid, const TopoDS_Shape& box, const gp_Pln& cut, MbePlaneSection section,
                  FaceSplit& split) {
  const auto topology = SolidAccess::Topology(solid);
  if (section == MbePlaneSection::General)
    return GeneralSection(solid, box, cut).Split(*topology, split);
  return OwnSection(*topology, cut).Split(BoxFaceOn(box, cut), split);
}

// The faces of the cut solid that lie on the plane.
Faces CutSolidFacesOnPlane(const MbSolid& solid, const MbPlacement3D& plane, bool keepPositive, std::string* error) {
  const SPtr<MbSolid> cut = CutSolidByPlane(solid, plane, keepPositive, error, MbeSolidCheck::Light);
  if (!cut)
    return {};
  const gp_Pln cutPlane(occt::ToGp(plane));
  Faces onPlane;
  const auto topology = SolidAccess::Topology(*cut);
  for (int i = 1; i <= topology->faces.Extent(); ++i) {
    gp_Pln facePlane;
    if (PlaneOf(TopoDS::Face(topology->faces(i)), facePlane) &&
        LiesOn(facePlane, cutPlane, kOnPlaneDistance, kOnPlaneAngle))
      if (SPtr<MbFace> face = SolidAccess::MakeFace(topology, static_cast<std::size_t>(i - 1)))
        onPlane.push_back(face);
  }
  return onPlane;
}

} // namespace

Faces PlaneCutFaces(const MbSolid& solid, const MbPlacement3D& plane, bool keepPositive, std::string* error,
                    MbePlaneSection section) {
  return occt::Guarded(error, "plane cut", Faces(), [&]() -> Faces {
    const TopoDS_Shape box = gemkern::detail::KeptSideBox(SolidAccess::Shape(solid), plane, keepPositive, error);
    if (box.IsNull())
      return {};
    const gp_Pln cut(occt::ToGp(plane));
    const gp_Dir keptSide = keepPositive ? cut.Axis().Direction() : cut.Axis().Direction().Reversed();
    FaceSplit split;
    bool made = SplitBoxFace(solid, box, cut, section, split);
    if (!made && section == MbePlaneSection::Direct)
      return {};
    if (!made && section == MbePlaneSection::Any) {
      split = FaceSplit();
      made = SplitBoxFace(solid, box, cut, MbePlaneSection::General, split);
    }
    if (made)
      if (SPtr<MbFace> face = InnerFaceOfSplit(solid, keptSide, split).Face())
        return {face};
    return CutSolidFacesOnPlane(solid, plane, keepPositive, error);
  });
}
