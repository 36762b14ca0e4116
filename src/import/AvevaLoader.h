#pragma once
// The object editor of the hull XML import. It reads an export into import
// records, prepares one new object per record in the editor of its kind
// (plates, curved plates, straight and curved profiles, faceplates) with the
// record's values and the record itself as the object's import record, and
// builds them when the command is confirmed; then the cut-outs and holes the
// plates refer to are cut into them (a puncture per plate cutting all its
// cut-outs, a hole group per hole).
// An element an earlier import made an object of (told by its panel, element
// and CompId) updates that object instead of making a new one, and what the
// user added on top of it follows it; the objects a file of the same name
// made whose elements are gone are deleted, each named in the journal.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/ed_Ferrolan.h"
#include "import/ReimportMoves.h"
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

  // Reads the export and prepares its objects (new ones, and the earlier
  // objects of its elements with their new values), after dropping what an
  // earlier file prepared; the journal names the earlier objects Enter will
  // delete. A file that cannot be read or is malformed is reported to the
  // user and prepares nothing (false).
  bool load(const std::wstring& path);
  // Builds the prepared objects (plates, curved plates, profiles,
  // faceplates), then the cut-outs and holes of the plates, and reports
  // those that could not be built; moves the hole groups the user drilled
  // through a moved object with it and deletes the earlier objects whose
  // elements are gone (false when an object could not be built).
  bool createObjs();
  // Drops the prepared objects and the records.
  void reset();
  // Nothing is prepared.
  bool isEmpty() const;

  // The records of the last file read.
  const ObjsData& objects() const { return m_objsData; }
  const OperationsData& cuts() const { return m_cutsData; }

  // A work object: its model object and parameters.
  struct Entry {
    IModelObjectPtr object;
    IAPIObjectPtr params;
  };
  // An object an earlier import made, found in the part.
  struct Earlier {
    IModelObjectPtr object;
    std::wstring kind;      // the GUID of its kind
    bool sameFile = false;  // made from a file of the short name of the one read
    std::wstring name;      // as the journal names it
  };

private:
  using ElementKey = std::tuple<std::wstring, std::wstring, std::int32_t>;  // panel ObjId, element, CompId
  using HoleKey = std::tuple<std::uint32_t, std::wstring, std::int32_t>;    // plate drilled, panel ObjId, CompId
  static ElementKey keyOf(const import_xml::ImportMetalStructData& record);
  // Collects the objects earlier imports made in the part: the first object
  // of an element (a later one is a user's copy, left as it is), and the
  // punctures and hole groups they cut into plates.
  void findEarlierObjects(const std::wstring& path);
  // The work object a record is written onto: the earlier object of its
  // element, when that is of the record's kind (then no longer unmatched),
  // else a new one.
  Entry entryFor(ShapeEditor& editor, const import_xml::ImportMetalStructData& record);
  // Names in the journal the objects that are updated, and those Enter deletes.
  void tellReimport() const;
  // Deletes the earlier objects of this file's name whose elements are gone,
  // and the cut-outs and holes an earlier import made in the plates this one
  // updated or deleted that it no longer makes; each named in the journal.
  void deleteOldObjs();
  void tellLeftUnbuilt(const std::set<std::uint32_t>& standing) const;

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
  // The earlier objects not (yet) matched by an element of the file; the
  // punctures and hole groups earlier imports cut into plates, by plate.
  std::map<ElementKey, Earlier> m_earlier;
  std::map<std::uint32_t, Earlier> m_earlierCuts;
  std::map<HoleKey, Earlier> m_earlierHoles;
  // The earlier objects the file updates, each with its frame before.
  std::vector<std::tuple<IModelObjectPtr, IAPIObjectPtr, std::optional<MbPlacement3D>>> m_updated;
  ReimportMoves m_moves;
  // The cut-outs and holes each puncture and hole group of the import stands
  // for, by object number, with the file: what names one that cannot be built.
  std::map<std::uint32_t, std::pair<std::wstring, std::wstring>> m_openingElements;
};
