/*
 * Takes one of two ways to a verdict: a single library analysis of the whole shape, or, once a
 * face has more than 64 wires, separate checks of its faces, then its solids and their shells. The
 * first failure ends the work with false. A crowded face is rebuilt as smaller faces, its inner
 * wires divided by a union-find over their boxes.
 */
#include "SolidCheck.h"

#include "BoxIndex.h"

#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepCheck_Solid.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>

#include <numeric>
#include <vector>

namespace gemkern::detail {
namespace {

// A face of more wires is analysed a group of them at a time.
constexpr std::size_t kMostWires = 64;

// Counts the face's direct children, the outer wire included: a plate with 64 holes gives 65 and
// is split.
std::size_t WireCount(const TopoDS_Shape& face) {
  std::size_t count = 0;
  for (TopoDS_Iterator w(face); w.More(); w.Next())
    ++count;
  return count;
}

bool HasFaceOfManyWires(const TopoDS_Shape& shape) {
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
    if (WireCount(f.Current()) > kMostWires)
      return true;
  return false;
}

// Each step points the entry at its grandparent, which shortens later walks; a root is its own
// parent, which ends the loop.
std::size_t Root(std::vector<std::size_t>& parent, std::size_t i) {
  while (parent[i] != i)
    i = parent[i] = parent[parent[i]];
  return i;
}

// The wires in groups of at most kMostWires, the wires whose boxes meet
// (directly or through others) in one group, however many they are.
std::vector<std::vector<TopoDS_Shape>> Groups(const std::vector<TopoDS_Shape>& wires) {
  std::vector<Bnd_Box> boxes(wires.size());
  for (std::size_t i = 0; i < wires.size(); ++i) {
    BRepBndLib::Add(wires[i], boxes[i], false);
    // The small margin lets wires that just touch count as meeting, so they are checked against
    // each other.
    boxes[i].Enlarge(Precision::Confusion());
  }
  std::vector<std::size_t> parent(wires.size());
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  BoxIndex index(boxes);
  // Meeting an index already joined, or i itself, changes nothing, as both roots are then the
  // same.
  for (std::size_t i = 0; i < wires.size(); ++i)
    for (const std::size_t j : index.Meeting(boxes[i]))
      parent[Root(parent, j)] = Root(parent, i);
  std::vector<std::vector<std::size_t>> together(wires.size());
  for (std::size_t i = 0; i < wires.size(); ++i)
    together[Root(parent, i)].push_back(i);
  std::vector<std::vector<TopoDS_Shape>> groups(1);
  for (const std::vector<std::size_t>& members : together) {
    if (members.empty())
      continue;
    // Sets of 40, 20 and 10 wires give groups of 60 and 10. A set of 100 stays whole, and the
    // empty test keeps it from leaving an empty group before it.
    if (groups.back().size() + members.size() > kMostWires && !groups.back().empty())
      groups.emplace_back();
    for (const std::size_t i : members)
      groups.back().push_back(wires[i]);
  }
  return groups;
}

// The face's analysis: whole, or, of many wires, its outer wire with each
// group of the others in a face of the same surface.
bool FaceIsValid(const TopoDS_Face& face) {
  if (WireCount(face) <= kMostWires)
    return BRepCheck_Analyzer(face).IsValid();
  const TopoDS_Wire outer = BRepTools::OuterWire(face);
  std::vector<TopoDS_Shape> inner;
  TopoDS_Shape outerAsHeld;
  for (TopoDS_Iterator w(face); w.More(); w.Next()) {
    // IsSame ignores orientation, so the wire is kept as the face holds it, not as OuterWire
    // returned it.
    if (!w.Value().IsSame(outer))
      inner.push_back(w.Value());
    else if (outerAsHeld.IsNull())
      outerAsHeld = w.Value();
    else
      return false;  // the outer wire held twice
  }
  if (outerAsHeld.IsNull())
    return false;
  BRep_Builder builder;
  for (const std::vector<TopoDS_Shape>& group : Groups(inner)) {
    // Keeps the surface, location and tolerance but no wires; the outer wire goes into each part,
    // so that every hole is checked against it.
    TopoDS_Face part = TopoDS::Face(face.EmptyCopied());
    builder.Add(part, outerAsHeld);
    for (const TopoDS_Shape& wire : group)
      builder.Add(part, wire);
    if (!BRepCheck_Analyzer(part).IsValid())
      return false;
  }
  return true;
}

bool NoError(const BRepCheck_ListOfStatus& statuses) {
  return statuses.IsEmpty() || statuses.First() == BRepCheck_NoError;
}

} // namespace

bool ShapeIsValid(const TopoDS_Shape& shape) {
  if (!HasFaceOfManyWires(shape))
    return BRepCheck_Analyzer(shape).IsValid();
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
    if (!FaceIsValid(TopoDS::Face(f.Current())))
      return false;
  for (TopExp_Explorer s(shape, TopAbs_SOLID); s.More(); s.Next()) {
    const Handle(BRepCheck_Solid) solid = new BRepCheck_Solid(TopoDS::Solid(s.Current()));
    if (!NoError(solid->Status()))
      return false;
    for (TopoDS_Iterator sh(s.Current()); sh.More(); sh.Next()) {
      // Tested before the cast below, which accepts only a shell.
      if (sh.Value().ShapeType() != TopAbs_SHELL)
        return false;
      const Handle(BRepCheck_Shell) shell = new BRepCheck_Shell(TopoDS::Shell(sh.Value()));
      // Must come before StatusOnShape, which reads the result stored here under the solid.
      shell->InContext(s.Current());
      if (!NoError(shell->Status()) || !NoError(shell->StatusOnShape(s.Current())))
        return false;
    }
  }
  return true;
}

} // namespace gemkern::detail
