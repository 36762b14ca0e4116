#pragma once
// Paths of the framework: PathsMaker keeps a chain of curve items (edges
// and curve objects) that a command collects into one path; EdgesCollector
// docks a list of edges into chains.
//
// Items join end to end: an item may come onto the chain when one of its
// ends lies on the chain's first or last end (within kJoinTolerance). With
// the smoothly-joined flag off any curve item may be added.
#include <cstddef>
#include <list>
#include <vector>

#include "gemkern/MbCartPoint3D.h"
#include "zkapi/zkapi.h"

// Two ends closer than this join.
inline constexpr double kJoinTolerance = 1e-4;

class PathsMaker {
public:
  virtual ~PathsMaker() = default;

  // Whether items must join end to end (true by default).
  virtual bool GetSmoothly_Joined() { return m_smoothlyJoined; }
  virtual void SetSmoothly_Joined(bool joined) { m_smoothlyJoined = joined; }

  virtual IZelkorDocument3DPtr GetDocument() = 0;
  virtual IPartPtr GetWorkPart() = 0;
  // The item itself when it may be a path item (it has a curve), else none.
  virtual IModelObjectPtr IsPathsItem(IModelObjectPtr item);

  // Whether the item may join the chain now: a path item that is in the
  // chain already (it can be taken out) or that joins one of its ends.
  // atEnd (when given) tells whether it would join at the last end.
  bool IsJoinPath(const IModelObjectPtr& item, bool* atEnd = nullptr);
  // Takes the item out when it is the first or last of the chain, or puts it
  // on when it joins (added tells which). False when neither could be done.
  bool AddRemoveToPath(const IModelObjectPtr& item, bool& added);
  // Puts on every item of the list that is not in the chain yet and joins,
  // in as many rounds as it takes (so their order does not matter). Empty
  // entries are skipped. True when at least one item came on.
  bool AddArray(const std::vector<IModelObjectPtr>& items);
  // Highlights the chain's items (true) or takes the highlight off (false).
  void ChoosePaths(bool choose);

  // The chain, first item first.
  std::list<IModelObjectPtr> m_paths;

protected:
  // Ends of the chain: the first and the last end of its curves.
  bool ChainEnds(MbCartPoint3D& first, MbCartPoint3D& last);

private:
  bool m_smoothlyJoined = true;
};

// One chain of edges docked from a list.
class EdgesCollector {
public:
  explicit EdgesCollector(IZelkorDocument3DPtr document) : m_document(std::move(document)) {}

  // Takes the first edge out of the list and then, one at a time, every edge
  // that joins the chain's first or last end, until none joins or the chain
  // closes. Each round takes one edge, so it ends after at most as many
  // rounds as the list had edges, also for closed or self-touching chains.
  // The chain's edges are kept in chain order (GetEdges). False, and the
  // list untouched, only for an empty list.
  bool MakeArrayDockEdgesByEdges(std::list<IModelObjectPtr>& edges);
  const std::vector<IModelObjectPtr>& GetEdges() const { return m_edges; }

private:
  IZelkorDocument3DPtr m_document;
  std::vector<IModelObjectPtr> m_edges;
};
