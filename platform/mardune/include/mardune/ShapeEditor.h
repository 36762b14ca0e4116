#pragma once
// The object editor: the objects one command or one property change works
// on, each with a working copy of its parameter record, its colour and its
// phantoms; CreateObject puts every listed object into the host (new objects
// are added to the work part's tree, edited ones take the working record) and
// has it built.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gemkern/MbFace.h"
#include "gemkern/MbSolid.h"
#include "gemkern/SPtr.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ShapeBodyParam.h"
#include "zkapi/zkapi.h"

class ShapeMng;
using ShapeMngPtr = std::shared_ptr<ShapeMng>;

// Result solids kept by number while an editor computes a preview.
class SolidKeeperResult {
public:
  virtual SPtr<MbSolid> GetShapeSolid(std::uint32_t number) const = 0;
  virtual void AddSolid(std::uint32_t number, SPtr<MbSolid> solid) = 0;
  virtual void SetResultNull() = 0;
  // A number no kept solid has.
  virtual std::uint32_t GenerateSolidNum() const = 0;

protected:
  virtual ~SolidKeeperResult() = default;
};

struct UserObjectAdvancedColor {
  double ambient = 0.5;
  double diffuse = 0.6;
  double emission = 0.0;
  double shininess = 0.8;
  double specularity = 0.8;
  double transparancy = 1.0;
};

// One work object of an editor.
struct UserObjectParam {
  enum UseColorType : std::int32_t {
    useOwnColor = 0,
    useOwnerColor = 1,
    useSourceColor = 2,
    useLayerColor = 3,
  };

  IModelObjectPtr m_object;                  // the host object (a user object)
  IAPIObjectPtr m_params;                    // its parameter object over the working record
  std::set<std::uint32_t> m_resultsNum;      // numbers of its result bodies
  IExternalTessellationObjectPtr m_OperationFacesPhantom;
  IExternalTessellationObjectPtr m_sectionPhantom;
  UseColorType m_useColorType = useSourceColor;
  COLORREF m_color = 0;
  UserObjectAdvancedColor m_advancedColorSettings;
  // What m_sectionPhantom shows, when it was built from the record and the
  // bodies its references name: the record's values, the solids, and what
  // the build read of the model (each reference with the object it found,
  // each body with the solid it gave), so that showing the phantom again
  // for the same values, while the model still gives the same, builds and
  // meshes nothing (a build gives a body a new solid, never changes one).
  struct ShownRecord {
    int typeNumber = 0;
    zkapi::ParamValues values;
    std::vector<SPtr<MbSolid>> solids;
    std::vector<std::pair<zkapi::ObjectRef, IModelObjectPtr>> resolved;
    std::vector<std::pair<IBodyPtr, SPtr<MbSolid>>> bodySolids;
  };
  std::optional<ShownRecord> m_shownRecord;
  // The faces the object made as an operation in its last phantom (on the
  // phantom's solids): what the operation-faces overlay shows.
  std::vector<SPtr<MbFace>> m_operationFaces;
};

// The parameter record behind a parameter object (the object itself when it
// is the record, else the record the registered view wraps).
IUserParametersPtr GetParameterRecord(const IAPIObjectPtr& params);

class ShapeEditor : public SolidKeeperResult {
public:
  ShapeEditor(std::shared_ptr<ShapeMng> owner, bool editProc);
  ShapeEditor(const ShapeEditor&) = delete;
  ShapeEditor& operator=(const ShapeEditor&) = delete;

  // SolidKeeperResult
  SPtr<MbSolid> GetShapeSolid(std::uint32_t number) const override;
  void AddSolid(std::uint32_t number, SPtr<MbSolid> solid) override;
  void SetResultNull() override;
  std::uint32_t GenerateSolidNum() const override;

  ~ShapeEditor() override;
  virtual ShapeMngPtr GetOwner();
  virtual IZelkorDocument3DPtr GetDocument();
  virtual IZelkorDocument3DPtr GetDocument() const;
  virtual IPartPtr GetWorkPart() const;
  virtual IExternalTessellationManagerPtr GetTessMng() const;
  virtual IPartPtr GetWorkPart7();
  virtual bool IsUseLCS() const;
  // The parameter object of a work object (by host object or index); empty
  // when it is not listed.
  virtual IAPIObjectPtr GetObjectParam(const IModelObjectPtr& object);
  virtual IAPIObjectPtr GetObjectParam(std::uint64_t index);
  virtual void SynchronizeWithConfig();
  // Starts a new object from the work configuration (the derived editor's).
  virtual bool CreateNewObjectByConfig() = 0;
  // Puts every listed object into the host and has it built; the objects
  // stay listed. Each record is built first: one that does not build is not
  // added (a new object) or not applied (an edited one), and its reason is
  // kept in GetBuildErrors. False when one could not be built; then, when
  // the editor builds all or nothing, the others are taken back as well.
  virtual bool CreateObject();
  // Whether CreateObject keeps the objects that built when another did not
  // (off: a command's Enter makes the whole of its run or nothing of it).
  void SetAllOrNothing(bool whole) { m_allOrNothing = whole; }
  // The undo step of the editor's change ("Create", or "Edit" while it
  // edits): an override of CreateObject that gives its objects more after
  // they are built opens it first, so that the whole change is one step.
  Undo3DHelper UndoStep() const;
  // Lists an existing object with a working copy of its record; returns the
  // parameter object (empty when the object is no user object).
  virtual IAPIObjectPtr AddObject(const IModelObjectPtr& object);
  virtual bool RemoveObject(const IModelObjectPtr& object);
  virtual bool RemoveObject(std::uint64_t index);
  virtual std::size_t GetObjectsCount() const;
  virtual IModelObjectPtr GetObjectByIndex(std::uint64_t index) const;
  // Ends the edit: phantoms go, the list is emptied.
  virtual void StopEditing();
  virtual std::wstring GetWorkObjectGuid() const = 0;
  virtual int GetEditCommand() const = 0;
  // Shows the phantoms of every work object; true when each succeeded.
  virtual bool ShowPhantom();
  virtual void HidePhantom();
  virtual void ClearPhantom();
  virtual void UpdateOperationFacesHighlighting();
  virtual void UnselectAll();
  virtual void SelectAll();
  virtual void NewSearch();
  virtual void SetDisplayBodyName(const std::wstring& name);
  virtual void GetDisplayBodyName(std::wstring& name);
  virtual bool GetUseMaterial();
  virtual void SetUseMaterial(bool use);
  virtual void SetMaterialName(const std::wstring& name);
  virtual void GetMaterialName(std::wstring& name);
  virtual void ClearPhantom(UserObjectParam& object);
  virtual void UpdateHighlighting(bool onlyOperationFaces);
  // A new, unbuilt user object of GetWorkObjectGuid, appended to the list;
  // returns its parameter object (empty when none was made).
  virtual IAPIObjectPtr CreateNewObject();
  // Gives the result bodies of one work object their colour.
  virtual void SetColorToBodies(UserObjectParam& object);
  virtual bool IsVisiblePhantom(const UserObjectParam& object) const;

  // The phantom of one work object: shown while the command runs; false when
  // it cannot be made.
  bool ShowPhantom(UserObjectParam& object);
  // The phantom of one work object shown as the triangles given (each point
  // its x, y, z; three point numbers a triangle) rather than its built
  // solids: for objects whose solids cost more to build than a preview is
  // worth. False when the phantom cannot be made.
  bool ShowMeshPhantom(UserObjectParam& object, const std::vector<float>& points,
                       const std::vector<std::int32_t>& indices);
  // The phantom of a chain of records, shown on one work object: the first
  // record makes the bodies, each later one (an operation) changes them as
  // it would change the bodies of source, the object the first record was
  // taken from (a prepared copy of an object with its operations shows so
  // its final shape). False when the first record cannot be built; an
  // operation that cannot leaves the bodies as they were.
  bool ShowChainPhantom(UserObjectParam& object, const std::vector<IUserParametersPtr>& chain,
                        const IModelObjectPtr& source);
  // One record of a set of copies: the work object whose record it is and
  // which shows the copy, the model's object it is a copy of, and whether
  // the set's phantom fails when it cannot be built (an operation that
  // cannot leaves the bodies as they were).
  struct CopySetEntry {
    UserObjectParam* object;
    IModelObjectPtr source;
    bool required;
  };
  // The (source's number, copy's number) pairs of the copies a set has
  // built so far, in the order built.
  using CopySetBuilt = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
  // Turns the references of the record of the set's entry to sources of the
  // set to the numbers of their copies built so far, as the copies' creation
  // turns them; a reference left naming a source reaches the model's object.
  // False when the copies' creation leaves that copy out: it is not built.
  using CopySetLink = std::function<bool(std::size_t entry, IUserParameters& record, const CopySetBuilt& built)>;
  // The phantom of a set of copies built together, in the order given, as
  // the model builds them once they are added: each copy is kept out of the
  // model under a number of its own that no object of the document has, and
  // its record is linked (link) before it is built, so that a reference
  // turned to a copy reaches it (its bodies, faces and record as the set has
  // made them so far) and every other reference the model's object (a
  // member whose end was found at the new place on an object copied itself
  // stands on that object, not on its copy); an entry the link leaves out
  // is not built and shows nothing. Each work object shows its
  // copy's bodies at the end. The set is built as the objects will be, so
  // that their builds at Enter take its results. False when a required
  // record cannot be built, or the document has no numbers left for the
  // copies.
  bool ShowCopySetPhantom(const std::vector<CopySetEntry>& set, const CopySetLink& link);

  bool IsEditProcess() const { return m_editProc; }
  bool GetCreateSpcObj() const { return m_createSpcObj; }
  void SetCreateSpcObj(bool create) { m_createSpcObj = create; }
  const std::wstring& GetMarking() const { return m_marking; }
  void SetMarking(const std::wstring& marking);
  // Gives the result bodies of an object the editor's marking (an empty one
  // clears theirs); the marking of an object is that of its first body.
  void SetMarkingToBodies(const IModelObjectPtr& object);
  static std::wstring GetMarkingOfBodies(const IModelObjectPtr& object);
  // The name typed for the new objects, which they are built with; empty
  // when none was typed (they keep the names they were given).
  const std::wstring& GetTypedBodyName() const { return m_displayBodyName; }
  bool GetChangeName() const { return m_changeName; }
  void SetChangeName(bool change) { m_changeName = change; }
  bool GetShowAllPhantoms() const { return m_showAllPhantoms; }
  void SetShowAllPhantoms(bool show) { m_showAllPhantoms = show; }
  // The body-colour switch: whether SetColorToBodies colours the bodies.
  bool IsColorToBodies() const { return m_colorToBodies; }
  void SetColorToBodiesEnabled(bool on) { m_colorToBodies = on; }

  // Colour source and colour of a work object (defaults past the end), and
  // setters that apply to every work object.
  UserObjectParam::UseColorType GetUseColorType(std::uint64_t index) const;
  COLORREF GetColor(std::uint64_t index) const;
  void SetUseColorType(UserObjectParam::UseColorType type);
  void SetColor(COLORREF color);

  // The framework's parameters of a body made by a library (empty for other
  // bodies), and the part that owns a body.
  IShapeBodyParamPtr GetShapeBodyParam(const IBodyPtr& body) const;
  IPartPtr GetBodyOwner(const IBodyPtr& body) const;

  // The process parameter: one more record of the editor's kind that holds
  // what a command's panel shows while it runs.
  IAPIObjectPtr CreateProcessParam();
  IAPIObjectPtr GetProcessParam() const { return m_processParam; }

  // The chord error (mm) within which an object's previews are drawn.
  double GetMaxSag(const IModelObjectPtr& object) const;

  // Commits the working records into their objects (commit) or drops them,
  // making fresh working copies.
  void ReleaseParams(bool commit);

  // The reasons why objects of the last CreateObject did not build, one per
  // object left out.
  const std::vector<std::wstring>& GetBuildErrors() const { return m_buildErrors; }
  // The index among the work objects of the object each build error is of.
  const std::vector<std::size_t>& GetUnbuiltObjects() const { return m_unbuilt; }
  // The reasons why objects of the phantom on show could not be shown.
  const std::vector<std::wstring>& GetPhantomErrors() const { return m_phantomErrors; }
  // The solids the work object's phantom shows now (none while it shows none).
  std::vector<SPtr<MbSolid>> GetPhantomSolids(std::size_t index) const;

  // The work objects.
  std::vector<UserObjectParam>& GetWorkObjects() { return m_objects; }
  const std::vector<UserObjectParam>& GetWorkObjects() const { return m_objects; }

protected:
  // The parameter object over a record (the view registered for its kind).
  static IAPIObjectPtr MakeParameterObject(const IUserParametersPtr& record);
  // Reads colour source and colour back from an object's first body.
  static void ReadColorFromBodies(UserObjectParam& object);

  std::vector<UserObjectParam> m_objects;

private:
  // The object's phantom made if need be, coloured and shown; false when the
  // view gives none.
  bool ShowPhantomObject(UserObjectParam& object);

  std::shared_ptr<ShapeMng> m_owner;
  bool m_editProc;
  bool m_createSpcObj = true;
  bool m_changeName = false;
  bool m_showAllPhantoms = true;
  bool m_colorToBodies = true;
  bool m_useMaterial = true;
  bool m_allOrNothing = false;
  std::wstring m_marking;
  std::wstring m_displayBodyName;
  std::wstring m_materialName;
  IAPIObjectPtr m_processParam;
  std::vector<std::pair<std::uint32_t, SPtr<MbSolid>>> m_solids;
  std::vector<std::wstring> m_buildErrors;
  std::vector<std::size_t> m_unbuilt;
  std::vector<std::wstring> m_phantomErrors;
};

using ShapeEditorPtr = std::shared_ptr<ShapeEditor>;
