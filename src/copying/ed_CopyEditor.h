#pragma once
// The editors of the copy commands. CopyEditor keeps the chosen profiles and
// plates with every operation applied to them, ordered by their place in the
// model tree, and the base point; it prepares one set of copies per target
// (each moved by a shift), shows them as phantoms and creates them: every
// copy is the source's record moved by the shift, its references to objects
// copied with it turned to their copies and its references to other objects
// found again at the new place. CopyEditorInPoints has one target per insert
// point (shift: insert point minus base point), CopyEditorInPlace one target
// at a place a manipulator moves (shift: the place's origin minus base point).
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "copying/CopyPoint.h"
#include "core/CopyReferenceData.h"
#include "core/ed_Ferrolan.h"
#include "mardune/OperationParams.h"
#include "mardune/ProfileBuilder.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/MbVector3D.h"

// (source, copy) pairs of one set of copies.
using CopyReferencePairs = std::vector<std::pair<CopyOneReferenceData, CopyOneReferenceData>>;
// The copy made of the source with that main id (the first pair naming it as
// source); nullopt when it has none.
std::optional<CopyOneReferenceData> FindCopyOf(const CopyReferencePairs& pairs, std::int64_t sourceMain);

class CopyEditor : public FerrolanShapeEditor {
public:
  CopyEditor(ShapeMngPtr owner, bool editProc);
  ~CopyEditor() override;

  bool CreateNewObjectByConfig() override { return false; }
  std::wstring GetWorkObjectGuid() const override { return m_workGuid; }
  int GetEditCommand() const override { return -1; }
  // Nothing chosen, the default base point, no prepared copy.
  void NewSearch() override;
  void StopEditing() override;
  bool ShowPhantom() override;
  void HidePhantom() override;
  void ClearPhantom() override;
  // Creates every set of copies (one undo step); false when a copy could not
  // be built (it is left out and its reason kept in GetBuildErrors).
  bool CreateObject() override;

  void GetCopyObjects(std::vector<IModelObjectPtr>& objects) const { objects = m_copyObjects; }
  bool IsCopyObjects() const { return !m_copyObjects.empty(); }
  CopyPointPtr GetBasePoint() const { return m_basePoint; }
  // The effective base point: the chosen one, else the base point of the
  // first chosen object (its first stored position; a copy point of it is
  // returned when the object is a point object), else the origin (empty).
  CopyPointPtr GetBasePoint(MbCartPoint3D& point);

  // Profiles and plates (stiffening, knee and butt-knee plates too): what may
  // be chosen. The operations carried along with a chosen object.
  static bool IsGoodAssociationObject(const IModelObjectPtr& object);
  static bool IsGoodOperation(const IModelObjectPtr& object);
  // A plate's cut-outs as an import gave them (a puncture of imported
  // contours): they are the plate's own shape and go with it.
  static bool IsImportedCutOuts(const IModelObjectPtr& object);
  // The place of the object among the chosen ones; SIZE_MAX when absent.
  std::size_t GetCopyObjIndex(const IModelObjectPtr& object) const;

  // Chooses an object with its operations, or un-chooses it when chosen.
  virtual void AddOrRemoveObj(const IModelObjectPtr& object);
  // An empty point returns to the default base point.
  virtual void SetBasePoint(CopyPointPtr point);
  // Prepares every set of copies again.
  void SynchronizeNewObjects();
  // Appends the chosen objects and their operations in tree order.
  virtual void GetHighlightObjs(std::vector<IModelObjectPtr>& objects) const;

protected:
  // The references of a prepared record to copied objects, each by its key
  // and its place in that key's list: they turn to their copies when these
  // are made. The record's other references were found at the new place and
  // stay, also when the like object found there is copied itself.
  using CopiedRefs = std::set<std::pair<std::wstring, std::size_t>>;
  struct CopyTarget {
    CopyPointPtr point;                       // the insert point; empty for the place
    std::map<std::int32_t, UserObjectParam> copies;  // prepared, by the source's tree index
    std::map<std::int32_t, CopiedRefs> copiedRefs;   // of each prepared copy
    // The copies' phantoms are built from the records as prepared: a later
    // preview shows them again rather than building them anew (a point
    // added builds its own copies only).
    bool shown = false;
  };

  // The shift of a target's copies.
  virtual MbVector3D GetShift(const CopyTarget& target) = 0;
  // The insert points a copy's point reference may fall on.
  virtual std::vector<CopyPointPtr> InsertPoints() const { return {}; }

  // The object's own base point (its first stored position); none without a
  // record.
  static std::optional<MbCartPoint3D> GetObjBasePoint(const IModelObjectPtr& object);
  std::int32_t GetObjTreeIndex(const IModelObjectPtr& object) const;
  std::vector<IModelObjectPtr> GetObjOperations(const IModelObjectPtr& object) const;
  void AddTreeObj(std::int32_t index, const IModelObjectPtr& object);
  void RemoveTreeObj(std::int32_t index);
  void PrepareTarget(CopyTarget& target);
  void DropTarget(CopyTarget& target);

  std::vector<CopyTarget> m_targets;

private:
  // Creates the copies of one target, filling its pairs.
  bool CreateTarget(CopyTarget& target, CopyReferencePairs& pairs);
  // A point the copy takes from another object (taken: the record's, moved)
  // that falls on an insert point is taken from that insert point (a
  // profile that started at the base point starts at the insert point).
  void TakeInsertPoints(IUserParameters& record, const std::vector<mardune::TakenPoint>& taken) const;
  // A cut by planes left at the old place (neither copied nor found at the
  // new one) carries them along by the shift, each plane the shift moves
  // off itself (sourceBorders: the source cut's planes).
  void CarryPlanes(IShapeOperationCutParam& cut, const std::vector<zkapi::ObjectRef>& sourceBorders,
                   const std::set<std::uint32_t>& copied, const MbVector3D& shift) const;
  // The numbers of the objects copied (chosen ones and their operations).
  std::set<std::uint32_t> CopiedSources() const;
  // Builds the phantoms of one target's copies; false when a required copy
  // cannot be built.
  bool ShowTargetPhantom(CopyTarget& target);

  // Turns the references of source's prepared record to copied objects
  // (copied) to their copies made (a copy left out: as any other object);
  // false when a copy left out is found nowhere at the new place (the copy
  // would stand on nothing or on the object left at the old place). The
  // preview and the creation both ask it, so that they leave out the same.
  bool LinkToCopies(IUserParameters& record, const IModelObjectPtr& source, const CopiedRefs& copied,
                    const CopyReferencePairs& pairs, const MbVector3D& shift) const;
  // A reference of owner's copy turned from a face of a copied object
  // (source) to its copy (ref) names the copy's face lying where the
  // source's lies, moved.
  void FollowFace(zkapi::ObjectRef& ref, const zkapi::ObjectRef& source, const IModelObjectPtr& owner,
                  const MbVector3D& shift) const;
  // A reference of owner's copy to an object not copied: to the like object
  // at the new place (a face of it: the one lying where the referenced face
  // lies, moved; a point falling on an insert point: that point), else
  // dropped or kept by its kind.
  void FindRef(zkapi::ObjectRef& ref, const IModelObjectPtr& owner, const MbVector3D& shift) const;
  void CopyName(const IModelObjectPtr& source, const IModelObjectPtr& copy) const;
  void CopyColor(const IModelObjectPtr& source, const IModelObjectPtr& copy) const;
  // The first body's marking (its designation), the mass settings and the
  // first body's specification flag of the source, written to the copy
  // where the copy's differ; true when something was written (the copy
  // then wants building again).
  bool CopyDesignation(const IModelObjectPtr& source, const IModelObjectPtr& copy) const;
  bool CopyMassInertia(const IModelObjectPtr& source, const IModelObjectPtr& copy) const;
  bool CopyCreateSpcObj(const IModelObjectPtr& source, const IModelObjectPtr& copy) const;

  CopyPointPtr m_basePoint;
  const std::wstring m_workGuid;
  std::vector<IModelObjectPtr> m_copyObjects;
  std::map<std::int32_t, std::pair<std::uint16_t, IModelObjectPtr>> m_treeCopiedObjs;
};

class CopyEditorInPoints : public CopyEditor {
public:
  using CopyEditor::CopyEditor;

  void GetInsertPoints(std::vector<CopyPointPtr>& points) const;
  bool IsInsertPoints() const { return !m_targets.empty(); }
  void ClearInsertPoints();
  // Adds an insert point, or removes the equal one already listed.
  void AddOrRemovePoint(const CopyPointPtr& point);
  // The last listed point equal to the given one.
  CopyPointPtr FindPoint(const CopyPointPtr& point) const;
  void GetHighlightObjs(std::vector<IModelObjectPtr>& objects) const override;

protected:
  MbVector3D GetShift(const CopyTarget& target) override;
  std::vector<CopyPointPtr> InsertPoints() const override;
};

class CopyEditorInPlace : public CopyEditor {
public:
  CopyEditorInPlace(ShapeMngPtr owner, bool editProc);

  // The copy place: its origin is where the base point goes (its axes are
  // not used); the place before is kept as the current one.
  void SetNewObjectsPlace(const MbPlacement3D& place);
  void SetCurrentNewObjectsPlace(const MbPlacement3D& place) { m_curPlace = place; }
  const MbPlacement3D& GetNewObjectsPlace() const { return m_copyPlace; }
  // The first chosen object also puts the copy place on its own base point:
  // with the default base point its copies start on the sources.
  void AddOrRemoveObj(const IModelObjectPtr& object) override;

protected:
  MbVector3D GetShift(const CopyTarget& target) override;

private:
  MbPlacement3D m_curPlace;
  MbPlacement3D m_copyPlace;
};
