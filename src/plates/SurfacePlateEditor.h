#pragma once
// The editor of surface plates: a sheet of a given thickness laid on picked
// base faces (kind SURFACEPLATE_GUID, edit command 980). Every operation
// acts on the first surface plate only; without it, or without the interface
// an operation needs, a setter does nothing and a getter answers its neutral
// value. Its build writes plate 0's values back into the configuration,
// when creating and when editing alike.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ed_Ferrolan.h"
#include "mardune/SheetParams.h"

class SurfacePlateEditor : public FerrolanShapeEditor {
public:
  SurfacePlateEditor(std::shared_ptr<ShapeMng> owner, bool editProc);
  ~SurfacePlateEditor() override;

  void SynchronizeWithConfig() override {}
  bool CreateNewObjectByConfig() override;
  // Loads a plate with its own create-specification-object switch.
  IAPIObjectPtr AddObject(const IModelObjectPtr& object) override;
  // Writes the configuration back, builds the plates and finishes them;
  // false (nothing added, the reasons in GetBuildErrors) when one does not
  // build.
  bool CreateObject() override;
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override;

  static IUserObject3DPtr GetSurfacePlateObj(const IModelObjectPtr& object);

  ISurfacePlateObjectParamPtr GetWorkPlateParam();
  bool AddOrRemoveBaseFace(const IModelObjectPtr& object);
  void RemoveBaseFaceByIndex(std::size_t index);
  // A row for each face listed, and whether its face is gone from the model.
  void GetBaseFacesNames(std::vector<std::wstring>& names, std::vector<bool>& missing);
  std::vector<IModelObjectPtr> GetBaseFaces();
  double GetThick();
  PlateThickDirection GetThickDir();
  AssortmentType GetAssortmentType();
  // The source becomes unknown and the material the default material text.
  void SetThick(double thick);
  void SetThickDir(PlateThickDirection direction);
  void SetAssortmentType(AssortmentType type);
  IShapeTarsaParamPtr GetSectionTarsaParams();
  IShapeQuorrelParamPtr GetSectionQuorrelParams();
  static bool IsGoodSortament(const IShapeTarsaParamPtr& section);
  std::uint32_t GetSectionNum();
  std::uint32_t GetSpcSectionNumber() { return GetSectionNum(); }
  // With the value type of the section (SetSpcSection).
  void SetSectionNum(std::uint32_t section);

private:
  void WriteBackConfig();
};
