#pragma once
// How a bent part is bent, for its drawing: the plane it is bent in and its
// pieces along its line (straight lengths, knuckles, arcs with their radius
// and angle), as a bending shop reads them. A profile's line is its path; a
// belt's is the middle of its width and thickness along its runs.
#include <optional>
#include <string>
#include <vector>

#include "gemkern/MbPlacement3D.h"
#include "mardune/MetalStructParam.h"
#include "zkapi/zkapi.h"

namespace drawing {

struct BendPiece {
  enum Kind { Straight, Knuckle, Arc };
  Kind kind = Straight;
  double length = 0.0;  // along the line (straight and arc)
  double radius = 0.0;  // an arc's, at the line
  double angle = 0.0;   // degrees an arc or a knuckle turns the line by
};

struct Bending {
  MbVector3D normal;          // of the plane the part is bent in
  MbVector3D start;           // the line's direction at its start
  bool alongModelAxis = false;  // the view's X is snapped to the model axis nearest 'start'
  std::vector<BendPiece> pieces;
};

// The bending of a profile whose path is more than one straight piece, or
// of a belt whose runs turn, where its line lies in one plane; nullopt for a
// straight part and for one bent out of a plane.
std::optional<Bending> ProfileBending(const std::vector<MetalStructPathPiece>& path);
std::optional<Bending> BendingOf(const zkapi::SmartPtr<zkapi::IBody>& body);

// The view square to the bending plane: Z along its normal (on the side of
// the given view's Z), X along the line's start (a belt's: the model axis
// in the plane nearest it), origin as given.
MbPlacement3D BendView(const MbPlacement3D& place, const Bending& bending);

// The bending table's rows: a heading, then one row a piece
// ("1: straight 1000", "2: arc R2000 45° 1570.8", "3: knuckle 30°").
std::vector<std::wstring> BendingRows(const Bending& bending);

}  // namespace drawing
