#pragma once
// The object editor of the hull XML import. It reads an export into import
// records, prepares one new object per record in the editor of its kind
// (plates, curved plates, straight and curved profiles, faceplates) with the
// record's values and the record itself as the object's import record, and
// builds them when the command is confirmed; then the cut-outs and holes the
// plates refer to are cut into them (a puncture and a hole group per plate,
// each cutting all its openings in one operation).
// Every import makes new objects; those of an earlier import stay as they are.
#include <memory>
#include <string>
#include <vector>

#include "core/ed_Ferrolan.h"
#include "import/import_constants.h"
#include "mardune/MetalStructParam.h"

class BeltEditor;
class HoleGroupEditor;
class MetalStructEditor;
class PlateStructEditor;
class PunctureEditor;
class SurfacePlateEditor;

class AvevaLoader : public FerrolanShapeEditor {
public:
  AvevaLoader(std::shared_ptr<ShapeMng> owner, bool editProc);
  ~AvevaLoader() override;
  AvevaLoader(const AvevaLoader&) = delete;
  AvevaLoader& operator=(const AvevaLoader&) = delete;

  // The loader edits no object kind of its own.
  bool CreateNewObjectByConfig() override { return false; }
  std::wstring GetWorkObjectGuid() const override { return {}; }
  int GetEditCommand() const override { return -1; }
  // The phantoms of the prepared profiles, plates, curved plates and
  // faceplates.
  bool ShowPhantom() override;
  void ClearPhantom() override;

  // Reads the export and prepares its objects, after dropping what an
  // earlier file prepared. A file that cannot be read or is malformed is
  // reported to the user and prepares nothing (false).
  bool load(const std::wstring& path);
  // Builds the prepared objects (plates, curved plates, profiles,
  // faceplates), then the cut-outs and holes of the plates, and reports
  // those that could not be built; false when one could not.
  bool createObjs();
  // Drops the prepared objects and the records.
  void reset();
  // Nothing is prepared.
  bool isEmpty() const;

  // The records of the last file read.
  const ObjsData& objects() const { return m_objsData; }
  const OperationsData& cuts() const { return m_cutsData; }

private:
  IMetalStructObject3DParamPtr newProfile(const import_xml::ImportMetalStructData& record,
                                         MetalStructBuildingType type);
  void prepareProfile(import_xml::ImportMetalStructData& record);
  void prepareCurvedProfile(const import_xml::ImportMetalStructData& record);
  void preparePlate(const import_xml::ImportMetalStructData& record);
  void prepareSurfacePlate(const import_xml::ImportMetalStructData& record);
  void prepareFaceplate(const import_xml::ImportMetalStructData& record);
  void createOperations();
  void reportUnbuilt(ShapeEditor& editor);
  void createCutGroup(const IBodyPtr& plate, const import_xml::ImportMetalStructData& record,
                      const MetalStructsBodies& profiles);
  void createHoleGroups(const IBodyPtr& plate, const import_xml::ImportMetalStructData& record);
  std::vector<const import_xml::ImportOperationData*> operationsOf(const import_xml::ImportMetalStructData& record,
                                                                   import_xml::ImportPluginType kind) const;
  const import_xml::ImportOperationData* findOperation(const std::wstring& panel, std::uint32_t compId) const;
  std::vector<std::wstring> unusedOperations() const;
  void leftOut(const import_xml::ImportMetalStructData& record, const std::wstring& reason);

  std::shared_ptr<MetalStructEditor> m_metalCreater;
  std::shared_ptr<PlateStructEditor> m_plateCreater;
  std::shared_ptr<PunctureEditor> m_punctureCreater;
  std::shared_ptr<SurfacePlateEditor> m_surfacePlateCreater;
  std::shared_ptr<HoleGroupEditor> m_holeCreater;
  std::shared_ptr<BeltEditor> m_beltEditor;
  ObjsData m_objsData;
  OperationsData m_cutsData;
  // Records whose geometry makes nothing (a curved stiffener's trace of no
  // piece), each named and then counted for the user.
  std::size_t m_skipped = 0;
};
