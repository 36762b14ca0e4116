#pragma once
// Turns of a hull element's line or surface so sharp that what is laid along
// it would lie in itself: a line that turns straight back along itself, or
// one whose section, mitred at the turn, would reach past the pieces that
// meet there (the mitre of a section reaching r across the line stands out
// r / tan(a / 2) along both pieces, a the angle between them).
#include <optional>
#include <vector>

#include "gemkern/MbCartPoint3D.h"

namespace hullxml {

// Whether a line running from 'before' to 'joint' and on to 'after' turns so
// sharply there that a section reaching 'reach' across it would stand out past
// the shorter of the two pieces, or turns straight back (whatever the reach;
// a piece of no length counts as such a turn).
bool TurnsTooSharply(const MbCartPoint3D& before, const MbCartPoint3D& joint, const MbCartPoint3D& after,
                     double reach);

// The first point of a line of straight pieces at which it turns too sharply
// for a section reaching 'reach' across it (its index). A ring's last point
// is its first: the joint there is checked too.
std::optional<std::size_t> SharpTurn(const std::vector<MbCartPoint3D>& line, double reach, bool ring);

// A point of a side two facets share where the surface folds so sharply that
// a layer 'thickness' thick on it would stand out past either facet (each
// facet as wide as its farthest point from that side), or folds straight back
// onto itself.
std::optional<MbCartPoint3D> SurfaceFold(const std::vector<std::vector<MbCartPoint3D>>& facets, double thickness);

}  // namespace hullxml
