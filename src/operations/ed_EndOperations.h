#pragma once
// The editors of the end operations at corner points: groove and chamfer
// (on BaseGrooveEditor) and rounding. Each edited object acts on one body (a
// profile, plate or stiffening plate) and keeps the corner points of that
// body it acts at; a click on a point toggles it on the object of its body,
// made when needed, and an object left without points leaves the editor.
// Setters write every edited object and the process parameter; a build of
// new objects keeps the values last used in the configuration.
#include <memory>
#include <string>

#include "core/ed_Ferrolan.h"
#include "mardune/EndOperations.h"
#include "zkapi/zkapi.h"

class CornerOperationEditor : public FerrolanShapeEditor {
public:
  CornerOperationEditor(std::shared_ptr<ShapeMng> owner, bool editProc);

  // Profiles, plates and stiffening plates.
  bool IsGoodAssociationObject(const IBodyPtr& body) const;
  static bool IsPlate(const IBodyPtr& body);
  // Toggles the point on the object acting on the body (a new one when no
  // object does); false for a body of another kind.
  bool AcceptNewAssociationObject(const IBodyPtr& body, bool begin, SpecificPointType point);
  static void AddRemovePoint(ICornerPointsParam& params, bool begin, SpecificPointType point);
  // The parameters of the object acting on the body; empty when none does.
  IAPIObjectPtr GetParamByObj(const IBodyPtr& body);
  // The body an object acts on (empty when it has none or it is gone).
  IBodyPtr GetOperatedBody(const ICornerPointsParamPtr& params) const;

  bool CreateNewObjectByConfig() override;

protected:
  // Applies a setter to every edited object and to the process parameter.
  template <class Interface, class Setter>
  void SetToAll(Setter setter) {
    for (std::uint64_t i = 0; i < GetObjectsCount(); ++i)
      if (zkapi::SmartPtr<Interface> params{GetObjectParam(i)}) setter(*params);
    if (zkapi::SmartPtr<Interface> process{GetProcessParam()}) setter(*process);
  }
  virtual int GetNamePrefixId() const = 0;
};

class BaseGrooveEditor : public CornerOperationEditor {
public:
  using CornerOperationEditor::CornerOperationEditor;
  void NewSearch() override;
  void SetDirection(bool direction);
  void SetLength1(double length);
  void SetLength2(double length);
};

class GrooveEditor : public BaseGrooveEditor {
public:
  using BaseGrooveEditor::BaseGrooveEditor;
  void SetGrooveType(GrooveType type);
  void SetRadius(double radius);
  void SetDiameter(double diameter);
  void SynchronizeWithConfig() override;
  bool CreateObject() override;
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override;

protected:
  int GetNamePrefixId() const override;
};

class ChamferEditor : public BaseGrooveEditor {
public:
  using BaseGrooveEditor::BaseGrooveEditor;
  void SetChamferType(ChamferType type);
  void SetAngle(double degrees);
  void SynchronizeWithConfig() override;
  bool CreateObject() override;
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override;

protected:
  int GetNamePrefixId() const override;
};

class RoundingEditor : public CornerOperationEditor {
public:
  using CornerOperationEditor::CornerOperationEditor;
  void SetRadius(double radius);
  // Shows the rounded faces of every rounding over its phantom.
  void UpdateOperationFacesHighlighting() override;
  void SynchronizeWithConfig() override;
  bool CreateObject() override;
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override;

protected:
  int GetNamePrefixId() const override;
};
