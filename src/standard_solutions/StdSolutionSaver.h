#pragma once
// The editor behind the save-standard-solution command: it collects the
// knot objects and the base members of a joint of the active part, keeps the
// knot placement, and writes the solution as one entry of the library. It
// never changes the model the user works in.
#include <string>

#include "standard_solutions/ed_StandartSolution.h"

class StdSolutionSaver : public StdSolutionBaseEditor {
public:
  static constexpr std::size_t kNotInKnot = static_cast<std::size_t>(-1);
  static constexpr std::size_t kInKnotWithoutIndex = static_cast<std::size_t>(-2);

  StdSolutionSaver(ShapeMngPtr owner, bool editProc);

  const std::wstring& GetSolName() const { return m_solName; }
  void SetSolName(const std::wstring& name) { m_solName = name; }

  // The object's tree index when it is a knot object, kInKnotWithoutIndex
  // when it is one without an index, kNotInKnot otherwise.
  std::size_t GetKnotObjectIndex(const IModelObjectPtr& object) const;
  // Takes an object with the operations built on it into the knot, or out
  // of it when it is there.
  void HandleKnotObject(const IModelObjectPtr& object);
  // Takes a body in as a base member of a role, with the operations built
  // on it into the knot, or out again (with them) when it is a base member
  // already; the knot is placed again. A single role that holds another body
  // lets that one go first. A body without a model object, a role the type
  // has no record for, or ssbt_unknown for a body that is no member, change
  // nothing.
  void HandleBaseObject(const IBodyPtr& body, StandartSolutionBaseObjectType role);

  // The base members the type needs are set and the knot holds an object.
  bool IsComplete() const override;
  // Forgets the selection, the name, description and table; keeps the type
  // with its default base-member records.
  void Reset() override;
  bool IsSave() const override { return true; }

  // Writes the solution into a new part document saved as fileName and adds
  // it to the configured library under the type's section; the file is
  // removed afterwards. False, the library untouched, without a file name,
  // a source part or a configuration, or when the document cannot be made
  // or saved; false with the library unchanged when the library refuses the
  // entry. error (when given) tells why.
  bool PerformSave(const std::wstring& fileName, std::wstring* error = nullptr);

private:
  // Re-makes the base and knot objects in the part; the table gets one row
  // with the parameter set of every re-made knot object of a parameter kind.
  void MakeSolutionObjects(const IPartPtr& part);
  // References to the source part's default objects that the knot placement
  // leaves where they are go to the same objects of the new part.
  void SeedDefaultObjects(const IPartPtr& part, CopyReferenceList& refs) const;
  // Lets a base member's body go: its model object leaves the base objects
  // and its operations the knot; the record at pos is erased (a list role)
  // or keeps its role without a body.
  void ReleaseBaseMember(std::size_t pos, const IModelObjectPtr& object);

  IPartPtr m_sourcePart;
  std::wstring m_solName;
};
