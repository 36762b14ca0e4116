#pragma once
// The base of the editors of the cutting operations. Each work object is
// one operation acting on one body (its operated body); picking a body
// again takes its operation out. The editor knows which bodies an operation
// may act on by the kind of the object that made them, and shows the faces
// its operations make (the operation-faces overlay).
#include <string>
#include <vector>

#include "core/ed_Ferrolan.h"
#include "mardune/OperationParams.h"

// Whether a body was made by an object of the kind (letter case ignored).
bool IsBodyOfKind(const IBodyPtr& body, const wchar_t* guid);
// Whether a body is a profile's, a plate's or a stiffening plate's.
bool IsProfileBody(const IBodyPtr& body);
bool IsPlateBody(const IBodyPtr& body);
// The body a picked object stands for (a body, a face or edge of it, or the
// object that made it); empty for anything else.
IBodyPtr PickedBody(const IAPIObjectPtr& object);
// The length of a profile's body along its path (0 for another body).
double ProfileLength(const IBodyPtr& body);
// The start and end of a straight profile's path; false for another body.
bool ProfileEnds(const IBodyPtr& body, MbCartPoint3D& begin, MbCartPoint3D& end);

class ShapeOperationEditor : public FerrolanShapeEditor {
public:
  ShapeOperationEditor(std::shared_ptr<ShapeMng> owner, bool editProc);

  // Whether the editor takes the body as a body to operate on.
  virtual bool IsGoodOperatedBody(const IBodyPtr& body) const = 0;
  // Adds an operation on the body, or takes the operation on it out when it
  // has one; false when the body is not taken (or no object can be made).
  virtual bool ToggleBody(const IBodyPtr& body);
  // The index of the work object operating on the body, -1 when none.
  int IndexOfBody(const IBodyPtr& body);
  // The body a work object operates on.
  IBodyPtr GetOperatedBody(std::size_t index);
  std::vector<IBodyPtr> GetOperatedBodies();
  // The work objects a command lists, in order: each that names a body to
  // operate on, also when that body is gone from the model.
  std::vector<std::size_t> ListedObjects();
  // Takes the work object out, with its phantom.
  void RemoveWorkObject(std::size_t index);

  bool CreateNewObjectByConfig() override;
  void UpdateOperationFacesHighlighting() override;
  // Operations have no bodies of their own to colour.
  void SetColorToBodies(UserObjectParam& object) override;

  // The messages of the operations that were not made in the last
  // CreateObject, shown by the host.
  void ReportBuildErrors() const;

protected:
  // Builds the operations, then each again in the model, so that what
  // stands on an end they move (a member laid from it, a plate or a blading
  // at its point) is built again with them and follows it.
  bool CreateObjectMovingEnds();
  // Fills a new work object's parameters (from the first object or the
  // configuration).
  virtual void InitNewObject(const IAPIObjectPtr& params) = 0;
  IModelObjectPtr FindModelObject(const zkapi::ObjectRef& ref);
};
