#pragma once
// The editors of the four cutting operations: the length change, the cut by
// planes, the joint cut and the angle cut (mitre). Every setter writes all
// work objects (and the process parameter, the values the panel shows).
#include <vector>

#include "operations/OperationEditor.h"

class ShapeOperationLengthEditor : public ShapeOperationEditor {
public:
  using ShapeOperationEditor::ShapeOperationEditor;
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override;
  // Profiles that allow an operation at one end at least.
  bool IsGoodOperatedBody(const IBodyPtr& body) const override;
  // Whether a picked profile allows an operation at the end (true: the
  // beginning); false without one.
  bool IsCanDoOperationOnTheButt(bool begin);
  // The change at an end (true: the beginning) of an object (the first by
  // default); 0 without it.
  double GetDepth(bool begin, std::size_t index = 0);
  // Sets the change at an end on every object.
  void SetDepth(bool begin, double value);
  // The length of a profile after the change: its phantom's extent along
  // the path (the cuts made on it acting on the changed bar), else the path
  // length with both changes; 0 without the object.
  double GetObjectLength(std::size_t index);
  // Builds the changes; what stands on a changed end (a member laid from
  // it, a plate at its point) is built again with them and follows it.
  bool CreateObject() override;

protected:
  // A new operation takes the first object's changes.
  void InitNewObject(const IAPIObjectPtr& params) override;
};

class ShapeCutEditor : public ShapeOperationEditor {
public:
  using ShapeOperationEditor::ShapeOperationEditor;
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override;
  // Profiles only.
  bool IsGoodOperatedBody(const IBodyPtr& body) const override;
  // The planes with their sides (true: the side behind the normal is kept)
  // and which of those sides the user chose, given to every object; by-normal
  // flags all false.
  void SetPlanes(const std::vector<IModelObjectPtr>& planes, const std::vector<bool>& directions,
                 const std::vector<bool>& chosen);
  std::vector<IModelObjectPtr> GetPlanes();
  std::vector<bool> GetDirections();
  // The first object's chosen sides, one per plane.
  std::vector<bool> GetChosenSides();
  // How far the first object cuts by the plane from where the plane lies (a
  // copy's cut carries its planes along).
  MbVector3D GetPlaneShift(const IModelObjectPtr& plane);
  void SetKeepGreatPart(bool keep);
  bool GetKeepGreatPart();
  // The offset goes to every object, the process parameter and (a
  // command's offset) the configuration at once.
  void SetOffset(double offset, bool toConfig = true);
  // The first object's offset; without objects the process parameter's,
  // else the configuration's.
  double GetOffset();
  void SynchronizeWithConfig() override;
  // An edit run: the edited cut's planes and offset become the command's,
  // so that profiles added in the run (a frame selection) get them too.
  void TakeOverEdited();
  // Builds the cuts; what stands on an end they cut off follows the end. A
  // cut whose planes miss its member (beyond its end, alongside it) is made
  // and named in a warning: it takes nothing off.
  bool CreateObject() override;

protected:
  void InitNewObject(const IAPIObjectPtr& params) override;

private:
  void WarnOfCutsTakingNothing();
};

class JointCutEditor : public ShapeOperationEditor {
public:
  using ShapeOperationEditor::ShapeOperationEditor;
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override;
  // Profiles and plates; never the forming body.
  bool IsGoodOperatedBody(const IBodyPtr& body) const override;
  // Profiles and plates (a body to cut taken as the forming body leaves the
  // bodies to cut).
  bool IsGoodFormingObject(const IBodyPtr& body) const;
  // Sets the forming body of the process parameter and every object; the
  // same body again (or an empty one) clears it everywhere.
  void AcceptNewFormingObject(const IBodyPtr& body);
  void ClearFormingObject();
  // The command's forming body and weld gap (without a command: the first
  // object's).
  IBodyPtr GetFormingObject();
  double GetWeldGap();
  void SetWeldGap(double gap);
  void SynchronizeWithConfig() override;
  // An edit run: the edited object's forming body and weld gap become the
  // command's, so that bodies picked in the run get them too.
  void TakeOverEdited();
  // Whether every object has a forming body.
  bool HasFormingObject();

protected:
  void InitNewObject(const IAPIObjectPtr& params) override;
  void SetFormingEverywhere(const IBodyPtr& body);
};

class ShapeAngleCutEditor : public ShapeOperationEditor {
public:
  using ShapeOperationEditor::ShapeOperationEditor;
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override;
  // Profiles with a length, and belts.
  bool IsGoodOperatedBody(const IBodyPtr& body) const override;
  // One object per body of the chain, each with its neighbours: the body
  // after and before it (closed: the first and last meet too, after those).
  void SynchronizeCuttingObjects(const std::vector<IBodyPtr>& chain, bool closed);
  // The neighbours of a chain member (pure: for the editor and its tests).
  static std::vector<std::size_t> Neighbours(std::size_t index, std::size_t count, bool closed);
  // Appends bodies to the first object's neighbours (an edit run); its own
  // body and bodies listed already are left out.
  bool AddNeighbours(const std::vector<IBodyPtr>& bodies);
  // The first object's first neighbour (the next body of the chain); none
  // when it has none in the model.
  IBodyPtr FirstNeighbour();
  double GetIndent();
  void SetIndent(double gap);
  void SetOtherAngleCutObjs(std::size_t index, const std::vector<IBodyPtr>& others);
  // Builds the cuts. The angle cuts of the members meeting at a joint share
  // its gap: every angle cut of the model joined to a work object (one on a
  // neighbour that lists the work object's member, and so on along the
  // chain) is given the gap too, in the same step.
  bool CreateObject() override;

protected:
  void InitNewObject(const IAPIObjectPtr& params) override;

private:
  // Lists the joined angle cuts whose gap differs from the gap; returns how
  // many work objects there were before them.
  std::size_t TakeInJoinedCuts(double gap);
};
