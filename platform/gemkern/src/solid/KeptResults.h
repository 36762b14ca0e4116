#pragma once
// Results of booleans and plane cuts kept for later operations of the same
// operands (SolidMaker.cpp): a preview's results, taken by the preview made
// again and by the object built from it, and the results checked fully,
// taken moved into place by the same operation of operands moved together
// (a copied member cut by copied forming bodies); and solids made from their
// inputs alone (sweeps, prisms of polygons), taken by a build of the same
// inputs. Each thread keeps its own.

#include "SolidAccess.h"

#include <gemkern/MbSolid.h>
#include <gemkern/SolidMaker.h>

#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>
#include <gp_XYZ.hxx>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gemkern::detail {

// What an operation's result depends on: the very shapes it works on, where
// they are placed, the points and directions it takes (a plane's origin and
// axes), and its other values, written out.
struct OperationKey {
  std::vector<TopoDS_Shape> shapes;
  std::string values;
  std::vector<gp_XYZ> points;      // moved with the operands
  std::vector<gp_XYZ> directions;  // turned with the operands

  bool operator==(const OperationKey& other) const;
};

// The one rigid placing (not the identity) that takes every operand, point
// and direction of the kept key onto the wanted key's: the same shapes, each
// turned the same way, placed anew by one transformation (to 1e-9 mm and
// 1e-12 in the rotation); nullopt when there is none.
std::optional<gp_Trsf> CommonPlacing(const OperationKey& kept, const OperationKey& wanted);

// The one rigid placing (not the identity) that takes the inputs of a kept
// solid onto the wanted inputs (SolidInputs.h): the placement the kept solid
// was made on onto the wanted one, and every other point and direction with
// it (to 1e-9 mm and 1e-12), the values the same; nullopt when there is none.
std::optional<gp_Trsf> InputsPlacing(const OperationKey& kept, const OperationKey& wanted);

// The results of the latest operations made for previews. A preview is made
// again from the same solids when a panel value or a pick leaves part of it as
// it was, and once more when its object is kept: both take the result made
// before (the kept object checks it fully) instead of making it again. An
// entry is taken by one full check and then dropped; the operands it holds
// keep its key's shapes alive, so a key never meets another shape at the
// same address.
class PreviewResults {
public:
  struct Result {
    TopoDS_Shape shape;  // as the operation made it, before the check
    bool flag = false;   // the operation's own answer beside it
    bool validAsMade = false;  // needs no full check (see SolidAccess::KeepValidAsMade)
    std::shared_ptr<const Openings> openings;  // see SolidAccess::KeepOpenings
    // The volume properties of its solids, measured by the operation or by
    // the first finish of the result (a preview's) and taken by the next (its
    // kept object's); shared by the kept entry and its takers.
    std::shared_ptr<MeasuredSolids> measured = std::make_shared<MeasuredSolids>();
  };

  // The result kept for the key, when there is one; taken out for a full check.
  std::optional<Result> Find(const OperationKey& key, MbeSolidCheck check);
  // Keeps a preview's result (a result checked fully is not kept).
  void Keep(OperationKey key, Result result, MbeSolidCheck check);

  static PreviewResults& OfThread();

private:
  static constexpr std::size_t kCapacity = 32;
  struct Entry {
    OperationKey key;
    Result result;
  };
  std::vector<Entry> m_entries;
};

// The latest results checked fully, each with its operation's key. The same
// operation of the same operands placed anew together (a copy's member cut by
// the copies of its forming bodies, or by a plane moved with it) takes the
// result moved by that placing, with its volumes moved along, instead of
// making it again: the solids and their faces are the kept one's, in the
// same order. Operands placed as they were, or moved apart, find nothing
// here, but for a result kept for the same place (MbResultsForKeeping: a
// phantom's, built again when its objects are kept), which the same
// operation of the very operands placed as they were takes as it is (its
// phantom's coarse mesh cleared). The kept solid is shared, never changed:
// the moved one is the same shape under another location.
class MovedResults {
public:
  struct Taken {
    SPtr<MbSolid> solid;
    bool flag = false;
  };

  // The kept result moved into place, for a full check only: a preview's
  // coarse mesh must not land on the faces a kept solid shares. With
  // `inPlace`, a result kept for the same place is taken where it is.
  std::optional<Taken> Find(const OperationKey& key, MbeSolidCheck check, bool inPlace);
  // Keeps the solid an operation finished with the full check; `forPlace`:
  // for the same operation at the same place too.
  void Keep(const OperationKey& key, const MbSolid& solid, bool flag, MbeSolidCheck check, bool forPlace);

  static MovedResults& OfThread();

private:
  static constexpr std::size_t kCapacity = 256;
  struct Entry {
    OperationKey key;
    TopoDS_Shape shape;
    std::optional<GProp_GProps> properties;
    MeasuredSolids parts;  // of each solid, for a result of several
    bool flag = false;
    bool forPlace = false;  // taken at the same place too
  };
  std::vector<Entry> m_entries;  // the most recently used first
};

// Solids made from their inputs alone (sweeps, prisms of polygons), the
// latest 64 of each thread, kept by their inputs (SolidInputs.h) as made,
// before they are finished. A build of the very inputs takes the solid made
// before: the same shape, finished again (and checked when the build asks
// for it), with the volumes its first finish measured; so a member built
// again (an object kept after its preview, a document opened again) makes
// the same shape once, and operations on it find the results kept for it.
// Inputs placed anew by one rigid placing take the kept solid moved by it,
// when the maker allows it. A preview makes its own and keeps it: a
// preview's coarse mesh must not land on a solid that others share, and the
// solid taken is cleared of one.
class KeptSolids {
public:
  struct Made {
    TopoDS_Shape shape;        // as made, before it is finished
    bool validAsMade = false;  // valid by its construction (SolidAccess::KeepValidAsMade)
    std::shared_ptr<MeasuredSolids> measured = std::make_shared<MeasuredSolids>();
    bool checked = false;  // found valid by a full check
  };

  // The solid made of the same inputs, or with `moved` of the inputs placed
  // anew, moved into place; nullopt when none is kept.
  std::optional<Made> Find(const OperationKey& key, bool moved);
  // Keeps a solid made of the inputs, in place of one kept for them before.
  void Keep(OperationKey key, const Made& made);
  // Forgets the solid kept for the inputs (one its finish had to mend).
  void Drop(const OperationKey& key);
  // Notes that the solid kept as this shape was found valid by a full check
  // (the object's check of its preview's solid), which need not look again.
  void NoteChecked(const TopoDS_Shape& shape);

  static KeptSolids& OfThread();

private:
  static constexpr std::size_t kCapacity = 64;
  struct Entry {
    OperationKey key;
    Made made;
  };
  std::vector<Entry> m_entries;  // the most recently used first
};

} // namespace gemkern::detail
