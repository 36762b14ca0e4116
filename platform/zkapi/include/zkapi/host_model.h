#pragma once
// The host's 3D model behind the zkapi interfaces: user objects and their
// parameter records, bodies with faces and edges (from gemkern solids),
// layers, selection, highlighting and phantoms. Included by host.h; the
// documents and parts that own these objects are declared there.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gemkern/MbFace.h"
#include "gemkern/MbSolid.h"
#include "gemkern/SPtr.h"
#include "zkapi/builders.h"
#include "zkapi/tessellation.h"
#include "zkapi/zkapi.h"

namespace zkhost {

using zkapi::SmartPtr;

class HostPart;
class HostDocument3D;
class HostBody;
class HostUserObject;

// ---- parameter records

class HostParameterRecord : public zkapi::IUserParameters, public zkapi::RefCounted {
public:
  HostParameterRecord(std::wstring guid, int typeNumber)
      : m_guid(std::move(guid)), m_type(typeNumber), m_revision(NextRevision()) {}
  // A new record holding these values (each key once).
  HostParameterRecord(std::wstring guid, int typeNumber, zkapi::ParamValues values)
      : m_guid(std::move(guid)), m_type(typeNumber), m_revision(NextRevision()), m_values(std::move(values)) {}
  std::wstring GetApiTypeName() const override { return L"UserParameters"; }
  std::wstring GetGUID() const override { return m_guid; }
  int GetTypeNumber() const override { return m_type; }
  void SetTypeNumber(int typeNumber) override;
  void SetParam(const std::wstring& key, const zkapi::ParamValue& value) override;
  std::optional<zkapi::ParamValue> GetParam(const std::wstring& key) const override;
  bool RemoveParam(const std::wstring& key) override;
  std::vector<std::wstring> GetParamKeys() const override;
  std::vector<std::wstring> GetParamKeysStartingWith(const std::wstring& prefix) const override;

  SmartPtr<HostParameterRecord> Clone() const;
  // A copy of this state that keeps its revision and what builds read of it
  // (what an undo step keeps); taking it is no read by a build.
  SmartPtr<HostParameterRecord> KeptCopy() const;
  const std::vector<std::pair<std::wstring, zkapi::ParamValue>>& Values() const { return m_values; }
  // Changes with every change of the record that a build could see; no two
  // records, nor two states of one, share a revision (but a kept copy and the
  // state it copies), so an object knows whether the record it holds is the
  // one it was built from. A key no build has read (a body's property, the
  // object's mass written after it was built) changes without a new
  // revision, and so does a value set to what it is.
  std::uint64_t Revision() const { return m_revision; }
  // The object whose record this is: told before every change of it (an
  // undo step keeps the record as it was).
  void SetUser(HostUserObject* user) { m_user = user; }
  HostUserObject* User() const { return m_user; }

  // While one lives, every read of any record is a read by a build: the
  // record remembers the key (found or not) for as long as it lives.
  class BuildReads {
  public:
    BuildReads() { ++s_buildsRunning; }
    ~BuildReads() { --s_buildsRunning; }
    BuildReads(const BuildReads&) = delete;
    BuildReads& operator=(const BuildReads&) = delete;
  };

private:
  static std::uint64_t NextRevision();
  // A build is reading: note the key (by its hash: two keys of one hash
  // only cost a build more).
  void NoteRead(const std::wstring& key) const;
  void NoteReadAll() const;
  void NoteReadPrefix(const std::wstring& prefix) const;
  bool ReadByBuild(const std::wstring& key) const;
  // Before and after every change: the user is told; a change a build
  // could see takes a new revision.
  void WillChange() const;
  void Changed(const std::wstring& key);

  static int s_buildsRunning;
  std::wstring m_guid;
  int m_type;
  std::uint64_t m_revision;
  HostUserObject* m_user = nullptr;
  std::vector<std::pair<std::wstring, zkapi::ParamValue>> m_values;
  mutable std::vector<std::size_t> m_readKeys;  // hashes of the keys builds read, sorted
  mutable bool m_readAll = false;               // a build read the whole record (its keys, a copy)
  mutable std::vector<std::wstring> m_readPrefixes;  // families of keys builds listed
};

// Typed views of parameter records: a feature registers, for its kind, how
// to wrap a record in the parameter interfaces it defines. Without one the
// record is its own parameter object.
using ParameterViewFactory = std::function<SmartPtr<zkapi::IAPIObject>(const SmartPtr<zkapi::IUserParameters>&)>;
void RegisterParameterView(const std::wstring& guid, ParameterViewFactory factory);
SmartPtr<zkapi::IAPIObject> MakeParameterObject(const SmartPtr<zkapi::IUserParameters>& record);

// Kind GUIDs are compared ignoring letter case.
bool SameGuid(const std::wstring& a, const std::wstring& b);

// A parameter value as text: numbers in the C locale's shortest form, bools
// as 1 and 0, bytes in hex, lists separated by commas, references as
// "object/body/face/edge".
std::wstring FormatParamValue(const zkapi::ParamValue& value);

// ---- bodies, faces, edges

// How a body looks: kept by its user object per result number, so that a
// rebuild or a save and open keeps it.
struct BodyLook {
  zkUseColorEnum useColor = useColorOwner;
  COLORREF color = 0x909090;
  int layerId = 0;
  bool visible = true;
  zkapi::OpticalCoefficients optical;
  bool operator==(const BodyLook&) const = default;
};

class HostFace : public zkapi::IFace, public zkapi::RefCounted {
public:
  HostFace(HostBody* body, int index, SPtr<MbFace> face) : m_body(body), m_index(index), m_face(std::move(face)) {}
  std::wstring GetApiTypeName() const override { return L"Face"; }
  zkObj3dTypeEnum GetObjectType() const override { return o3d_face; }
  std::wstring GetName() const override;
  void SetName(const std::wstring&) override {}
  SmartPtr<zkapi::IFeature> GetFeature() override;
  SmartPtr<zkapi::IPart> GetPart() override;
  zkapi::ObjectRef GetRef() const override;
  bool Update() override { return m_body != nullptr; }
  SmartPtr<zkapi::IBody> GetBody() override;
  int GetIndex() const override { return m_index; }
  std::vector<SmartPtr<zkapi::IEdge>> GetEdges() override;

  const SPtr<MbFace>& GetMathFace() const { return m_face; }
  void Detach() { m_body = nullptr; }
  HostBody* Body() const { return m_body; }

private:
  HostBody* m_body;
  int m_index;
  SPtr<MbFace> m_face;
};

class HostEdge : public zkapi::IEdge, public zkapi::RefCounted {
public:
  HostEdge(HostBody* body, int index, int facePlus, int faceMinus, bool smooth, MbCartPoint3D middle,
           MbCartPoint3D begin, MbCartPoint3D end)
      : m_body(body), m_index(index), m_plus(facePlus), m_minus(faceMinus), m_smooth(smooth), m_middle(middle),
        m_begin(begin), m_end(end) {}
  std::wstring GetApiTypeName() const override { return L"Edge"; }
  zkObj3dTypeEnum GetObjectType() const override { return o3d_edge; }
  std::wstring GetName() const override;
  void SetName(const std::wstring&) override {}
  SmartPtr<zkapi::IFeature> GetFeature() override;
  SmartPtr<zkapi::IPart> GetPart() override;
  zkapi::ObjectRef GetRef() const override;
  bool Update() override { return m_body != nullptr; }
  SmartPtr<zkapi::IBody> GetBody() override;
  int GetIndex() const override { return m_index; }
  SmartPtr<zkapi::IFace> GetFacePlus() override;
  SmartPtr<zkapi::IFace> GetFaceMinus() override;
  bool IsSmooth() const override { return m_smooth; }
  SmartPtr<zkapi::IVertex> GetBeginVertex() override;
  SmartPtr<zkapi::IVertex> GetEndVertex() override;

  const MbCartPoint3D& GetMiddle() const { return m_middle; }
  const MbCartPoint3D& GetBeginPoint() const { return m_begin; }
  const MbCartPoint3D& GetEndPoint() const { return m_end; }
  void Detach() { m_body = nullptr; }

private:
  HostBody* m_body;
  int m_index;
  int m_plus;
  int m_minus;
  bool m_smooth;
  MbCartPoint3D m_middle;
  MbCartPoint3D m_begin;
  MbCartPoint3D m_end;
};

// A vertex of a body: a point where its edges begin or end, numbered in the
// body in the order its edges first meet it.
class HostVertex : public zkapi::IVertex, public zkapi::RefCounted {
public:
  HostVertex(HostBody* body, int index, MbCartPoint3D point) : m_body(body), m_index(index), m_point(point) {}
  std::wstring GetApiTypeName() const override { return L"Vertex"; }
  zkObj3dTypeEnum GetObjectType() const override { return o3d_vertex; }
  std::wstring GetName() const override;
  void SetName(const std::wstring&) override {}
  SmartPtr<zkapi::IFeature> GetFeature() override;
  SmartPtr<zkapi::IPart> GetPart() override;
  zkapi::ObjectRef GetRef() const override;
  bool Update() override { return m_body != nullptr; }
  SmartPtr<zkapi::IBody> GetBody() override;
  int GetIndex() const override { return m_index; }
  MbCartPoint3D GetPoint() const override { return m_point; }
  void Detach() { m_body = nullptr; }

private:
  HostBody* m_body;
  int m_index;
  MbCartPoint3D m_point;
};

class HostBody : public zkapi::IBody, public zkapi::IColorParam, public zkapi::RefCounted {
public:
  HostBody(HostUserObject* owner, std::uint32_t number) : m_owner(owner), m_number(number) {}
  ~HostBody() override;
  std::wstring GetApiTypeName() const override { return L"Body"; }
  zkObj3dTypeEnum GetObjectType() const override { return o3d_body; }
  std::wstring GetName() const override;
  void SetName(const std::wstring& name) override { m_name = name; }
  SmartPtr<zkapi::IFeature> GetFeature() override;
  SmartPtr<zkapi::IPart> GetPart() override;
  zkapi::ObjectRef GetRef() const override;
  bool Update() override;
  std::uint32_t GetResultNumber() const override { return m_number; }
  std::vector<SmartPtr<zkapi::IFace>> GetFaces() override;
  std::vector<SmartPtr<zkapi::IEdge>> GetEdges() override;
  int GetLayerId() const override { return Look().layerId; }
  bool SetLayerId(int layerId) override;
  bool IsVisible() const override { return Look().visible; }
  void SetVisible(bool visible) override { EditLook().visible = visible; }
  // IColorParam
  zkUseColorEnum GetUseColor() const override { return Look().useColor; }
  void SetUseColor(zkUseColorEnum use) override { EditLook().useColor = use; }
  COLORREF GetColor() const override { return Look().color; }
  void SetColor(COLORREF color) override { EditLook().color = color; }
  zkapi::OpticalCoefficients GetOpticalCoefficients() const override { return Look().optical; }
  void SetOpticalCoefficients(const zkapi::OpticalCoefficients& coefficients) override {
    EditLook().optical = coefficients;
  }

  // The body's solid, with the cuts still to be made made first.
  const SPtr<MbSolid>& GetSolid() const;
  void SetSolid(SPtr<MbSolid> solid);
  // An operation (object number) gives the body a new solid: the solid it
  // had is kept as the one before that operation.
  void SetSolidByOperation(std::uint32_t operation, SPtr<MbSolid> solid);
  // An operation cuts the tools out of the body. The cut is made when the
  // solid is next read, in one boolean with the cuts of the operations
  // after it (a plate's holes, each a hole group of its own, cost one
  // boolean, not one each on the solid the holes before them made). Should
  // that boolean fail, the cuts are made one by one, and an operation whose
  // own cut fails is failed with `failure` and the kernel's reason.
  void CutByOperation(std::uint32_t operation, std::vector<SPtr<MbSolid>> tools, std::wstring failure);
  // The solid before the cuts still to be made: it holds the body's solid.
  const SPtr<MbSolid>& UncutSolid() const { return m_solid; }
  // Makes the cuts still to be made (GetSolid does).
  void MakePendingCuts() const;
  // Drops the operation's cuts still to be made (it is built again).
  void DropPendingCuts(std::uint32_t operation);
  // The body is made afresh by its own object: no operation has acted yet.
  void ResetOperations();
  SPtr<MbSolid> GetSolidBefore(std::uint32_t operation) const;
  void NoteOperationSurfaces(std::uint32_t operation, std::vector<zkapi::OperationSurface> surfaces);
  // The operations with the surfaces they cut along, in build order.
  const std::vector<std::pair<std::uint32_t, std::vector<zkapi::OperationSurface>>>& OperationSurfaces() const {
    return m_operationSurfaces;
  }
  HostUserObject* Owner() const { return m_owner; }
  // The colour the body shows (its own, its layer's, ...), resolved.
  COLORREF GetShownColor() const;
  int UpdateCount() const { return m_updates; }
  SmartPtr<HostFace> GetHostFace(int index);
  SmartPtr<HostEdge> GetHostEdge(int index);
  SmartPtr<HostVertex> GetHostVertex(int index);
  // The body's vertex at an end point of one of its edges; none elsewhere.
  SmartPtr<HostVertex> VertexAt(const MbCartPoint3D& point);
  void Detach();

private:
  const BodyLook& Look() const;
  BodyLook& EditLook();
  void MakeTopology();
  // The faces, edges and vertices of the solid go (a new one comes).
  void ForgetTopology();
  // The vertices are made when first asked for (the ends of the edges, in
  // edge order), so that a body whose vertices no one asks for costs
  // nothing more.
  void MakeVertices();

  HostUserObject* m_owner;
  std::uint32_t m_number;
  std::wstring m_name;
  // Made when read: the cuts still to be made change it.
  mutable SPtr<MbSolid> m_solid;
  struct PendingCut {
    std::uint32_t operation;
    std::vector<SPtr<MbSolid>> tools;
    std::wstring failure;
  };
  mutable std::vector<PendingCut> m_pendingCuts;
  BodyLook m_detachedLook;  // used once the owner is gone
  bool m_topologyMade = false;
  std::vector<SmartPtr<HostFace>> m_faces;
  std::vector<SmartPtr<HostEdge>> m_edges;
  std::vector<SmartPtr<HostVertex>> m_vertices;
  std::map<std::array<long long, 3>, int> m_vertexAt;  // by the point in micrometres
  bool m_verticesMade = false;
  int m_updates = 0;
  mutable std::map<std::uint32_t, SPtr<MbSolid>> m_solidsBefore;
  // The solids before the operations of cuts made together, made when asked
  // for: the solid before the first less the tools of those before each.
  struct CutBefore {
    SPtr<MbSolid> first;
    std::shared_ptr<const std::vector<SPtr<MbSolid>>> tools;  // of all the cuts made together
    std::size_t before = 0;                                     // how many of them come before
  };
  mutable std::map<std::uint32_t, CutBefore> m_cutsBefore;
  std::vector<std::pair<std::uint32_t, std::vector<zkapi::OperationSurface>>> m_operationSurfaces;
};

// ---- user objects

class HostUserObject : public zkapi::IUserObject3D,
                       public zkapi::IFeature,
                       public zkapi::IUserParameters,
                       public zkapi::RefCounted {
public:
  HostUserObject(HostPart* part, std::uint32_t id, SmartPtr<HostParameterRecord> record);
  ~HostUserObject() override;
  std::wstring GetApiTypeName() const override { return L"UserObject"; }
  // IModelObject
  zkObj3dTypeEnum GetObjectType() const override { return o3d_UserObjectOperation; }
  std::wstring GetName() const override { return m_name; }
  void SetName(const std::wstring& name) override;
  const std::wstring& Name() const { return m_name; }
  SmartPtr<zkapi::IFeature> GetFeature() override { return SmartPtr<zkapi::IFeature>(this); }
  SmartPtr<zkapi::IPart> GetPart() override;
  zkapi::ObjectRef GetRef() const override { return {m_id, -1, -1, -1}; }
  bool Update() override;
  // IFeature
  std::vector<SmartPtr<zkapi::IBody>> GetResultBodies() override;
  // Known once the cuts of bodies it left to be made are made (it makes them).
  bool IsValid() const override;
  // IUserObject3D
  SmartPtr<zkapi::IAPIObject> GetParameterObject() override;
  SmartPtr<zkapi::IUserParameters> CloneParameters() const override { return m_record->Clone(); }
  bool SetParameters(const SmartPtr<zkapi::IUserParameters>& record) override;
  bool IsInModel() const override { return m_inModel; }
  // IUserParameters: the committed record.
  std::wstring GetGUID() const override { return m_record->GetGUID(); }
  int GetTypeNumber() const override { return m_record->GetTypeNumber(); }
  void SetTypeNumber(int typeNumber) override { m_record->SetTypeNumber(typeNumber); }
  void SetParam(const std::wstring& key, const zkapi::ParamValue& value) override { m_record->SetParam(key, value); }
  std::optional<zkapi::ParamValue> GetParam(const std::wstring& key) const override { return m_record->GetParam(key); }
  bool RemoveParam(const std::wstring& key) override { return m_record->RemoveParam(key); }
  std::vector<std::wstring> GetParamKeys() const override { return m_record->GetParamKeys(); }
  std::vector<std::wstring> GetParamKeysStartingWith(const std::wstring& prefix) const override {
    return m_record->GetParamKeysStartingWith(prefix);
  }

  std::uint32_t GetId() const { return m_id; }
  HostPart* Part() const { return m_part; }
  const SmartPtr<HostParameterRecord>& Record() const { return m_record; }
  void SetInModel(bool in) { m_inModel = in; }
  // Builds the object's bodies with its kind's builder (none: no bodies).
  bool Build(HostDocument3D& document);
  // What its last build looked at: the objects it resolved or read a body
  // of, and the objects whose bodies it changed.
  const std::set<std::uint32_t>& Reads() const { return m_reads; }
  const std::set<std::uint32_t>& Changes() const { return m_changes; }
  // An object put back by undo or redo knows what it looked at when it was
  // kept, until it is built again.
  void SetUses(std::set<std::uint32_t> reads, std::set<std::uint32_t> changes) {
    m_reads = std::move(reads);
    m_changes = std::move(changes);
  }
  const std::wstring& GetBuildError() const;
  // Its cut of a body, made after its build, failed.
  void FailCut(const std::wstring& error);
  // Makes the cuts it left to be made on the bodies it changed.
  void MakePendingCuts() const;
  // Its record changed since its last build (or it was never built).
  bool RecordChanged() const { return m_record->Revision() != m_builtRevision; }
  // Result bodies by number (present ones only).
  const std::map<std::uint32_t, SmartPtr<HostBody>>& Bodies() const { return m_bodies; }
  SmartPtr<HostBody> AddBody(std::uint32_t number, SPtr<MbSolid> solid);
  // Looks of the bodies by result number: LookOf to change one (an undo
  // step keeps the looks as they were first), SeenLook to read one (an
  // unset one is the default look from then on).
  BodyLook& LookOf(std::uint32_t number);
  const BodyLook& SeenLook(std::uint32_t number) const { return m_looks[number]; }
  const std::map<std::uint32_t, BodyLook>& Looks() const { return m_looks; }
  // Its record, name or looks are about to change (ofModel: the record or
  // the name, what undo checks the model against); its document's open undo
  // step keeps it as it was.
  void WillChange(bool ofModel) const;
  // Its place in its part's tree: larger for an object added later.
  std::uint64_t Place() const { return m_place; }
  void SetPlace(std::uint64_t place) { m_place = place; }
  // Out of the model without its bodies; still its part's, to be added again.
  void LeaveModel();
  // Out of the model and of its part.
  void Detach();

private:
  HostPart* m_part;
  std::uint32_t m_id;
  std::wstring m_name;
  SmartPtr<HostParameterRecord> m_record;
  bool m_inModel = false;
  bool m_valid = true;
  std::wstring m_error;
  std::map<std::uint32_t, SmartPtr<HostBody>> m_bodies;
  mutable std::map<std::uint32_t, BodyLook> m_looks;
  std::set<std::uint32_t> m_reads;
  std::set<std::uint32_t> m_changes;
  std::uint64_t m_builtRevision = 0;  // of the record its last build read
  std::uint64_t m_place = 0;
};

// ---- layers

class HostLayer : public zkapi::ILayer3D, public zkapi::RefCounted {
public:
  HostLayer(int id, std::wstring name, COLORREF color) : m_id(id), m_name(std::move(name)), m_color(color) {}
  std::wstring GetApiTypeName() const override { return L"Layer3D"; }
  int GetLayerId() const override { return m_id; }
  std::wstring GetName() const override { return m_name; }
  void SetName(const std::wstring& name) override { m_name = name; }
  COLORREF GetColor() const override { return m_color; }
  void SetColor(COLORREF color) override { m_color = color; }
  bool Update() override { return ++m_updates, true; }
  int UpdateCount() const { return m_updates; }

private:
  int m_id;
  std::wstring m_name;
  COLORREF m_color;
  int m_updates = 0;
};

// The layers of a document; layer 0 (named "0") always exists. Layer numbers
// run from 0 to kLastLayerId and are never given twice.
class HostLayers : public zkapi::ILayers3D, public zkapi::RefCounted {
public:
  static constexpr int kLastLayerId = INT32_MAX - 1;
  HostLayers();
  std::wstring GetApiTypeName() const override { return L"Layers3D"; }
  int GetCount() const override { return static_cast<int>(m_layers.size()); }
  SmartPtr<zkapi::ILayer3D> GetLayer(int index) override;
  SmartPtr<zkapi::ILayer3D> GetLayerByName(const std::wstring& name) override;
  // A new layer; none when every layer number is used.
  SmartPtr<zkapi::ILayer3D> AddLayer() override;

  SmartPtr<HostLayer> FindById(int id) const;
  // Adds a layer read from a file; false when the id is taken or outside
  // 0 to kLastLayerId.
  bool Restore(int id, const std::wstring& name, COLORREF color);
  const std::vector<SmartPtr<HostLayer>>& All() const { return m_layers; }

private:
  void Add(int id, std::wstring name, COLORREF color);

  std::vector<SmartPtr<HostLayer>> m_layers;
  std::unordered_map<int, HostLayer*> m_byId;  // the layers of m_layers by number
  int m_nextId = 1;
};

class HostDocumentManager : public zkapi::IDocument3DManager, public zkapi::RefCounted {
public:
  std::wstring GetApiTypeName() const override { return L"Document3DManager"; }
  SmartPtr<zkapi::ILayers3D> GetLayers() override { return m_layers; }
  bool Update() override { return ++m_updates, true; }
  SmartPtr<HostLayers> Layers() const { return m_layers; }
  int UpdateCount() const { return m_updates; }

private:
  SmartPtr<HostLayers> m_layers = zkapi::MakeObject<HostLayers>();
  int m_updates = 0;
};

// ---- selection, highlighting, phantoms

class HostSelectionManager : public zkapi::ISelectionManager, public zkapi::RefCounted {
public:
  std::wstring GetApiTypeName() const override { return L"SelectionManager"; }
  std::vector<SmartPtr<zkapi::IZelkorAPIObject>> GetSelected() override { return m_selected; }
  bool Select(const SmartPtr<zkapi::IZelkorAPIObject>& object) override;
  void UnselectAll() override { m_selected.clear(); }

private:
  std::vector<SmartPtr<zkapi::IZelkorAPIObject>> m_selected;
};

// The highlighted objects: a set by identity, each with its level, so that
// choosing, unchoosing and asking about one object costs the same however
// many are highlighted.
class HostChooseManager : public zkapi::IChooseManager, public zkapi::RefCounted {
public:
  std::wstring GetApiTypeName() const override { return L"ChooseManager"; }
  zkChooseManagerTypeEnum GetChooseType() const override { return m_type; }
  void SetChooseType(zkChooseManagerTypeEnum type) override { m_type = type; }
  bool Choose(const SmartPtr<zkapi::IZelkorAPIObject>& object) override;
  bool ChooseList(const std::vector<SmartPtr<zkapi::IZelkorAPIObject>>& objects) override;
  bool UnChoose(const SmartPtr<zkapi::IZelkorAPIObject>& object) override;
  void UnChooseAll(zkChooseManagerTypeEnum type) override;
  bool IsChosen(const SmartPtr<zkapi::IZelkorAPIObject>& object) const override;
  void SetLabel(const SmartPtr<zkapi::IZelkorAPIObject>& object, const std::wstring& text) override;
  // The label beside an object; empty when it has none.
  std::wstring LabelOf(const SmartPtr<zkapi::IZelkorAPIObject>& object) const;
  // The labelled objects with their labels, in the order labelled.
  std::vector<std::pair<SmartPtr<zkapi::IZelkorAPIObject>, std::wstring>> Labels() const;
  // The level of a highlighted object; none when it is not highlighted.
  std::optional<zkChooseManagerTypeEnum> LevelOf(const SmartPtr<zkapi::IZelkorAPIObject>& object) const;
  // The highlighted objects with their levels, in the order first chosen.
  std::vector<std::pair<SmartPtr<zkapi::IZelkorAPIObject>, zkChooseManagerTypeEnum>> Chosen() const;

private:
  struct Entry {
    SmartPtr<zkapi::IZelkorAPIObject> object;
    zkChooseManagerTypeEnum level;
    std::uint64_t order;  // when first chosen
  };
  struct Label {
    SmartPtr<zkapi::IZelkorAPIObject> object;
    std::wstring text;
    std::uint64_t order;  // when labelled
  };
  zkChooseManagerTypeEnum m_type = zkChMLevel1ColorBase;
  std::unordered_map<const zkapi::IAPIObject*, Entry> m_chosen;  // by the object's identity
  std::unordered_map<const zkapi::IAPIObject*, Label> m_labels;  // by the object's identity
  std::uint64_t m_nextOrder = 0;
};

class HostTessellationObject : public zkapi::IExternalTessellationObject,
                               public zkapi::IExternalTessellationLook,
                               public zkapi::RefCounted {
public:
  std::wstring GetApiTypeName() const override { return L"ExternalTessellationObject"; }
  void SetTriangles(const std::vector<float>& points, const std::vector<std::int32_t>& indices) override;
  void SetTriangleSource(TriangleSource source) override;
  void SetPlacements(const std::vector<double>& matrices) override { m_placements = matrices; }
  void SetColor(COLORREF color, double transparency) override { m_color = color, m_transparency = transparency; }
  void SetPolylines(const std::vector<float>& points, const std::vector<std::int32_t>& segments) override {
    m_linePoints = points, m_segments = segments;
  }
  void SetAppearance(COLORREF color, const zkapi::OpticalCoefficients& optical) override {
    m_color = color, m_optical = optical;
  }
  void Show(bool visible) override { m_visible = visible; }
  bool IsVisible() const override { return m_visible; }
  void Clear() override;

  // What the view draws; a pending source is meshed here, once.
  const std::vector<float>& Points() const;
  const std::vector<std::int32_t>& Indices() const;
  const std::vector<double>& Placements() const { return m_placements; }
  COLORREF Color() const { return m_color; }
  const zkapi::OpticalCoefficients& Optical() const { return m_optical; }
  const std::vector<float>& LinePoints() const { return m_linePoints; }
  const std::vector<std::int32_t>& Segments() const { return m_segments; }

private:
  void MakePending() const;

  mutable std::vector<float> m_points;
  mutable std::vector<std::int32_t> m_indices;
  mutable TriangleSource m_pending;
  std::vector<float> m_linePoints;
  std::vector<std::int32_t> m_segments;
  std::vector<double> m_placements;
  zkapi::OpticalCoefficients m_optical;
  COLORREF m_color = 0;
  double m_transparency = 1.0;
  bool m_visible = false;
};

class HostTessellationManager : public zkapi::IExternalTessellationManager, public zkapi::RefCounted {
public:
  std::wstring GetApiTypeName() const override { return L"ExternalTessellationManager"; }
  SmartPtr<zkapi::IExternalTessellationObject> CreateObject() override;
  bool RemoveObject(const SmartPtr<zkapi::IExternalTessellationObject>& object) override;
  const std::vector<SmartPtr<HostTessellationObject>>& Objects() const { return m_objects; }
  int VisibleCount() const;

private:
  std::vector<SmartPtr<HostTessellationObject>> m_objects;
};

// The keys held now (what zelkor::IsKeyDown answers); the host sets them
// around the key events it delivers.
class HostPressedKeys : public zkapi::IPressedKeys, public zkapi::RefCounted {
public:
  std::wstring GetApiTypeName() const override { return L"PressedKeys"; }
  bool IsPressed(zelkor::VirtualKeys key) const override;
};
void SetKeyDown(zelkor::VirtualKeys key, bool down);
void ReleaseAllKeys();

}  // namespace zkhost
