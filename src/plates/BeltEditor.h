#pragma once
// The editor of belts (kind BELT_GUID, edit command 981): the plug-in's
// editor joined with the framework's belt part, which keeps the faces,
// borders and endings. It lists the ending files of the configured endings
// folder, makes new belts from the configuration and writes the belt's
// values back into it on every build and, for the colour, when it ends.
#include <memory>
#include <string>

#include "core/ed_Ferrolan.h"
#include "mardune/SharedBeltEditor.h"

class BeltEditor : public FerrolanShapeEditor, public SharedBeltEditor {
public:
  BeltEditor(std::shared_ptr<ShapeMng> owner, bool editProc);
  ~BeltEditor() override;

  void SynchronizeWithConfig() override {}
  bool CreateNewObjectByConfig() override;
  bool CreateObject() override;
  // Lists the belt and chooses, for each user ending, the listed ending file
  // of the same short name (letter case aside).
  IAPIObjectPtr AddObject(const IModelObjectPtr& object) override;
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override;

  IBeltObjectParamPtr GetWorkBeltObjectParam() override;
  IBeltObjectParamPtr GetWorkBeltObjectParamByIndex(int index) override;
  std::size_t GetParamCount() const override { return GetObjectsCount(); }
  std::wstring GetEndingsPath() override;
  IZelkorDocument3DPtr GetBeltDocument() override { return GetDocument(); }

  // A typed thickness: the belts leave their catalogue sheet (source
  // unknown), and its designation stops being their material.
  void SetThick(double thick);

  static IUserObject3DPtr GetBeltObj(const IModelObjectPtr& object);
  void ReportBuildErrors() const;

private:
  void WriteBackConfig();
};
