#pragma once
// The in-process host model: the objects behind the zkapi interfaces.
// The host program and the tests own a HostApplication; a plug-in sees it only
// through zkapi::IApplication.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "zkapi/host_model.h"
#include "zkapi/host_panel.h"
#include "zkapi/picture.h"
#include "zkapi/specification.h"
#include "zkapi/zkapi.h"

namespace zkhost {

using zkapi::SmartPtr;

// What the host showed or did that has no model of its own.
struct JournalEntry {
  enum Kind { Balloon, Error, MessageBox, Help, HostCommand, LibCommand, Assert, Note };
  Kind kind;
  std::wstring text;  // message, library name or assertion text
  int number = 0;     // message type, help topic or command number
  bool flag = false;  // flag of a command
};

std::wstring JournalKindName(JournalEntry::Kind kind);
std::wstring FormatJournalEntry(const JournalEntry& entry);
// Whether an entry tells the user of a failure: an error, a warning or error
// balloon, a failed framework assertion.
bool IsFailureEntry(const JournalEntry& entry);
// Whether a person at the host sees the entry as a message of its own: a
// failure or a message box.
bool IsShownMessage(const JournalEntry& entry);

class Journal {
public:
  using Listener = std::function<void(const JournalEntry&)>;
  void Add(JournalEntry entry);
  const std::vector<JournalEntry>& Entries() const { return m_entries; }
  std::vector<JournalEntry> OfKind(JournalEntry::Kind kind) const;
  void Clear() { m_entries.clear(); }
  // Told of every entry as it is added (one listener; empty: none).
  void SetListener(Listener listener) { m_listener = std::move(listener); }

private:
  std::vector<JournalEntry> m_entries;
  Listener m_listener;
};

class UserDataStorage : public zkapi::IUserDataStorage, public zkapi::RefCounted {
public:
  explicit UserDataStorage(std::wstring name) : m_name(std::move(name)) {}
  std::wstring GetApiTypeName() const override { return L"UserDataStorage"; }
  std::wstring GetName() const override { return m_name; }
  void SetValue(const std::wstring& key, const zkapi::StorageValue& value) override;
  std::optional<zkapi::StorageValue> GetValue(const std::wstring& key) const override;
  bool RemoveValue(const std::wstring& key) override;
  std::vector<std::wstring> GetKeys() const override;

private:
  std::wstring m_name;
  std::vector<std::pair<std::wstring, zkapi::StorageValue>> m_values;
};

// A specification object taken out of a document as it was opened: its
// number, the object (and body) it stood for, and why: its object is
// missing, another one (`kept`) stands for that body already, or a value
// is out of range (`fault`).
struct DroppedSpecificationObject {
  std::uint32_t id = 0;
  zkapi::ObjectRef source;
  std::uint32_t kept = 0;
  std::optional<zkapi::SpecificationValueFault> fault;
};

class HostPart : public zkapi::IPart, public zkapi::RefCounted {
public:
  explicit HostPart(std::wstring name, HostDocument3D* document = nullptr)
      : m_name(std::move(name)), m_document(document) {}
  ~HostPart() override;
  std::wstring GetApiTypeName() const override { return L"Part"; }
  std::wstring GetName() const override { return m_name; }
  bool IsInPlaceEdited() const override { return m_inPlace; }
  void EndInPlaceEdit() override { m_inPlace = false; }
  void SetInPlaceEdited(bool on) { m_inPlace = on; }
  std::vector<SmartPtr<zkapi::IPart>> GetSubParts() override;
  SmartPtr<zkapi::IPart> GetParentPart() override { return SmartPtr<zkapi::IPart>(m_parent); }
  MbMatrix3D GetPlacement() const override { return m_placement; }
  std::vector<SmartPtr<zkapi::IModelObject>> GetModelObjects() override;
  SmartPtr<zkapi::IUserObject3D> CreateUserObject(const std::wstring& guid, int typeNumber) override;
  bool AddObject(const SmartPtr<zkapi::IUserObject3D>& object) override;
  // Takes the object out with what goes with it: the objects a macro or a
  // seam group groups, and the specification objects standing for any of
  // them.
  bool RemoveObject(const SmartPtr<zkapi::IModelObject>& object) override;
  // Takes an object just added out again, as RemoveObject does, what it
  // changed built again without it; it stays this part's, so that it can be
  // added once more (a command's object that did not build at Enter).
  bool TakeBack(const SmartPtr<zkapi::IModelObject>& object);
  bool Rebuild() override;
  // Builds an edited object again with what depends on it: the objects
  // whose bodies it changed (from their records, so that it changes them
  // afresh), the objects that read or change any of those, and so on; in
  // creation order. The rest of the tree stays as it is.
  bool RebuildFrom(HostUserObject& edited);
  // Builds the objects whose records changed since their last build, with
  // what depends on them, as RebuildFrom does; the rest of the tree stays as
  // it is. False when a build failed.
  bool RebuildChanged();
  // The object's record or name is about to change: RebuildChanged looks
  // at it (and only at such objects).
  void NoteChange(const HostUserObject& object) { m_changing.insert(object.GetId()); }

  HostDocument3D* Document() const { return m_document; }
  const std::vector<SmartPtr<HostUserObject>>& Objects() const { return m_objects; }
  // The objects whose last build read or changed the object of the number.
  std::set<std::uint32_t> UsersOf(std::uint32_t id) const;
  // Adds an object read from a file (the document builds the part after).
  void RestoreObject(SmartPtr<HostUserObject> object);
  SmartPtr<HostUserObject> FindObject(std::uint32_t id) const;
  // The object's index in Objects() (its size when it is not there), found
  // by its place without walking the tree.
  size_t IndexOf(const HostUserObject* object) const;
  // The part's own coordinate axes (1 X, 2 Y, 3 Z): curve objects that every
  // part has, made when first asked for, outside the model tree (not listed,
  // not saved); their ids are fixed so that references to them survive
  // saving and opening. FindAxis: the axis of such an id, empty otherwise.
  SmartPtr<HostUserObject> CoordinateAxis(int axis);
  SmartPtr<HostUserObject> FindAxis(std::uint32_t id);
  // Lets go of every object (the document is going).
  void Clear();
  // Undo and redo: takes out the objects of the numbers out and puts in the
  // objects in, each at its place (each knows what its last build looked
  // at, as it was kept); answers the objects whose bodies the objects taken
  // out changed. BuildPutBack then builds what that concerns.
  std::set<std::uint32_t> PutBack(const std::vector<std::uint32_t>& out, std::vector<SmartPtr<HostUserObject>> in);
  // Builds, after undo or redo, the objects of the numbers (those of this
  // part) with what depends on them, and the objects of this part that
  // read or changed any of them; the rest of the tree stays as it is.
  bool BuildPutBack(const std::set<std::uint32_t>& ids);
  // Brings now the specification objects that stand for the object up to
  // date (zkapi::RefreshSpecificationObjectsOf).
  void RefreshSpecificationObjectsOf(const HostUserObject& object);
  // Takes out the specification objects the bill of materials cannot take
  // (see HostDocument3D::DropUnsoundSpecificationObjects); seen holds, per
  // object and body, the specification object kept for it, in every part
  // looked at so far.
  std::vector<DroppedSpecificationObject> DropUnsoundSpecificationObjects(
      std::map<std::pair<std::uint32_t, std::int32_t>, std::uint32_t>& seen);

  // A part placed in this one: its placement (from its coordinates into
  // this part's) and the file it was placed from.
  void AddSubPart(SmartPtr<HostPart> part, const MbMatrix3D& placement, std::wstring source);
  const std::vector<SmartPtr<HostPart>>& SubParts() const { return m_subParts; }
  SmartPtr<HostPart> FindSubPart(const std::wstring& name) const;
  const std::wstring& Source() const { return m_source; }

private:
  // Insert gives the object the next place; Link puts it in the tree at its
  // place, Unlink takes the one at the index out of the tree.
  void Insert(SmartPtr<HostUserObject> object);
  void Link(SmartPtr<HostUserObject> object);
  void Unlink(const HostUserObject& object, size_t index);
  bool Remove(const SmartPtr<zkapi::IModelObject>& object, bool keepInPart);
  // Builds one object and keeps what it looked at in m_users.
  bool Build(HostUserObject& object);
  // Keeps in m_users (and m_forward) what the object's last build looked at;
  // ForgetUses lets go of it.
  void NoteUses(const HostUserObject& object);
  // True when the object's last build read or changed an object placed
  // after it in the tree.
  bool LooksForward(const HostUserObject& object) const;
  // The object's place in the build order (m_objects.size() when it is not
  // in the tree): its index in the tree, but an object that reads or changes
  // objects placed after it builds after them.
  size_t RankOf(const HostUserObject* object);
  // The tree's objects in build order.
  std::vector<SmartPtr<HostUserObject>> BuildOrder();
  void ComputeOrder();
  // Once a build is over: the specification objects that stand for an
  // object built since are brought up to date (zkapi::SpecificationRefresher).
  void RefreshSpecificationObjects();
  // The rows of an object whose bodies came or went in its build: a row of a
  // body it no longer has goes, and a body it gained gets a row like the
  // object's first one, brought up to date with it.
  void FollowBodiesOf(HostUserObject& object, const std::set<std::uint32_t>& before,
                      const std::vector<SmartPtr<HostUserObject>>& rows, const zkapi::SpecificationRefresher& refresh);
  // Builds the objects with what depends on them, as RebuildFrom does for
  // one; false when a build failed.
  bool RebuildDue(const std::vector<HostUserObject*>& changed);
  void ForgetUses(const HostUserObject& object);
  // Takes the objects out of the tree; the objects that used them are built
  // again without them. The one taken back (if any) stays this part's.
  void TakeOut(const std::vector<SmartPtr<HostUserObject>>& removed, const HostUserObject* takenBack = nullptr);

  std::wstring m_name;
  HostDocument3D* m_document;
  bool m_inPlace = false;
  HostPart* m_parent = nullptr;
  MbMatrix3D m_placement;
  std::wstring m_source;
  std::vector<SmartPtr<HostPart>> m_subParts;
  std::vector<SmartPtr<HostUserObject>> m_objects;  // in the order of their places
  std::uint64_t m_nextPlace = 1;
  // The objects of m_objects by number, so that finding one does not grow
  // with the model.
  std::unordered_map<std::uint32_t, HostUserObject*> m_byId;
  // Per object number, the objects whose last build read or changed it.
  std::unordered_map<std::uint32_t, std::set<std::uint32_t>> m_users;
  // The numbers of the part's specification objects, so that taking an
  // object out looks only at them.
  std::set<std::uint32_t> m_specificationObjects;
  // The objects built since the specification objects were last refreshed.
  std::set<std::uint32_t> m_builtForRows;
  // Of each object built since then, the numbers of the bodies it had
  // before (only while the part has specification objects).
  std::map<std::uint32_t, std::set<std::uint32_t>> m_bodiesBeforeRows;
  bool m_refreshingRows = false;
  // The objects whose record or name changed since RebuildChanged last ran.
  std::set<std::uint32_t> m_changing;
  // The objects whose last build read or changed an object placed after
  // them (a plate added later to a hole group, a body subtracted later from
  // an insulation). The tree keeps the user's order; such an object is
  // built after what it looks at, in the build order kept below (computed
  // when first asked for after a change; none while m_forward is empty).
  std::set<std::uint32_t> m_forward;
  std::vector<HostUserObject*> m_order;
  std::unordered_map<const HostUserObject*, size_t> m_rank;
  bool m_orderDirty = true;
  SmartPtr<HostUserObject> m_axes[3];
};

// The file-format version the host writes; older files answer the version
// they were written with.
constexpr int kCurrentFileVersion = 1;

class HostDocument : public virtual zkapi::IZelkorDocument, public zkapi::RefCounted {
public:
  explicit HostDocument(DocumentTypeEnum type) : m_type(type) {}
  std::wstring GetApiTypeName() const override { return L"Document"; }
  DocumentTypeEnum GetDocumentType() const override { return m_type; }
  std::wstring GetPathName() const override { return m_path; }
  int GetFileVersion() const override { return m_fileVersion; }
  SmartPtr<zkapi::IUserDataStorage> GetUserDataStorage(const std::wstring& name, bool create) override;
  long AdviseDocumentEvents(const SmartPtr<zkapi::IDocumentEvents>& sink) override { return m_events.Add(sink); }
  void UnAdviseDocumentEvents(long cookie) override { m_events.Remove(cookie); }
  SinkList<zkapi::IDocumentEvents>& DocumentEvents() { return m_events; }

  void SetPathName(std::wstring path) { m_path = std::move(path); }
  void SetFileVersion(int version) { m_fileVersion = version; }
  const std::vector<SmartPtr<UserDataStorage>>& Storages() const { return m_storages; }

private:
  DocumentTypeEnum m_type;
  std::wstring m_path;
  int m_fileVersion = kCurrentFileVersion;
  std::vector<SmartPtr<UserDataStorage>> m_storages;
  SinkList<zkapi::IDocumentEvents> m_events;
};

class HostDocument3D : public HostDocument, public zkapi::IZelkorDocument3D {
public:
  explicit HostDocument3D(DocumentTypeEnum type = zkDocumentPart);
  ~HostDocument3D() override;
  std::wstring GetApiTypeName() const override { return L"Document3D"; }
  SmartPtr<zkapi::IPart> GetTopPart() override { return m_topPart; }
  SmartPtr<zkapi::IPart> GetWorkPart() override;
  SmartPtr<zkapi::IZelkorAPIObject> GetEditedObject() override { return m_edited; }
  SmartPtr<zkapi::IDocument3DManager> GetDocument3DManager() override { return m_manager; }
  SmartPtr<zkapi::ISelectionManager> GetSelectionManager() override { return m_selection; }
  SmartPtr<zkapi::IChooseManager> GetChooseManager() override { return m_choose; }
  SmartPtr<zkapi::IExternalTessellationManager> GetTessellationManager() override { return m_tessellation; }
  SmartPtr<zkapi::IProcess> CreateProcess() override;
  SmartPtr<zkapi::IProcess> GetRunningProcess() override { return m_running; }
  bool IsEditable() const override { return m_editable; }
  bool GetCursorRay(MbCartPoint3D& point, MbVector3D& direction) const override;
  SmartPtr<zkapi::IModelObject> FindObject(const zkapi::ObjectRef& ref) override;
  void BeginUndoGroup(const std::wstring& name) override;
  void EndUndoGroup(bool commit) override;
  long AdviseFrameEvents(const SmartPtr<zkapi::IDocumentFrameEvents>& sink) override { return m_frame.Add(sink); }
  void UnAdviseFrameEvents(long cookie) override { m_frame.Remove(cookie); }

  void SetEditedObject(SmartPtr<zkapi::IZelkorAPIObject> object) { m_edited = std::move(object); }
  SmartPtr<HostPart> TopPart() const { return m_topPart; }
  // The part new objects go to and scripts name objects in: the part edited
  // in place, else the top part.
  SmartPtr<HostPart> WorkPart() const;

  // Assemblies. PlacePart places a copy of a part document's model in the
  // top part (an assembly's) at the placement: its objects get numbers of
  // this document (their references follow), its layers are found by name
  // or added; the copy is built. None, with the reason, when this is no
  // assembly, the source no part, the name taken or the numbers used up.
  SmartPtr<HostPart> PlacePart(HostDocument3D& source, const std::wstring& name, const std::wstring& sourceFile,
                               const MbMatrix3D& placement, std::string& error);
  // A placement a part may have: it turns and shifts the part, without
  // scale, shear or mirror (a mirror would make the part's opposite hand).
  static bool IsPartPlacement(const MbMatrix3D& placement);
  // Whether the bodies of a part, placed so, lie within the model extent.
  static bool PlacedWithinExtent(const HostPart& part, const MbMatrix3D& placement);
  // The warning for a placed part whose bodies reach beyond the model
  // extent where it is placed; empty when they do not.
  static std::wstring BeyondExtentWarning(const HostPart& part);
  // Opens a placed part for editing in place (the work part from then on);
  // false when another one is open.
  bool BeginInPlaceEdit(const SmartPtr<HostPart>& part);
  // Closes it; the assembly's own objects are built again, as they may use
  // what the part holds now. False when none is open.
  bool EndInPlaceEdit();
  // Builds the placed parts, then the top part.
  bool RebuildAll();
  // Whether builds bring the specification objects up to date with their
  // objects (not while a document is read: its rows are checked as stored).
  bool RowsFollowObjects() const { return m_rowsFollowObjects; }
  void SetRowsFollowObjects(bool follow) { m_rowsFollowObjects = follow; }
  // The object of that number in any part of the document.
  SmartPtr<HostUserObject> FindUserObject(std::uint32_t id) const;
  // Takes out, in every part, the specification objects the bill of
  // materials cannot take (opening a damaged document): those that stand
  // for no object of the document, those that stand for a body an earlier
  // one stands for already, and those with a value out of range; answers
  // each with why.
  std::vector<DroppedSpecificationObject> DropUnsoundSpecificationObjects();
  void SetEditable(bool editable) { m_editable = editable; }
  SmartPtr<HostDocumentManager> Manager() const { return m_manager; }
  SmartPtr<HostSelectionManager> Selection() const { return m_selection; }
  SmartPtr<HostChooseManager> Choose() const { return m_choose; }
  SmartPtr<HostTessellationManager> Tessellation() const { return m_tessellation; }
  SinkList<zkapi::IDocumentFrameEvents>& FrameEvents() { return m_frame; }

  // Object numbers: unique in the document, never reused, from 1 to
  // kLastObjectId. NewObjectId answers 0 when the document has used them all.
  static constexpr std::uint32_t kLastObjectId = UINT32_MAX - 1;
  // A model of this many objects or more shows the progress bar while it is
  // read from its file and built (a few objects take an instant).
  static constexpr std::size_t kProgressFromObjects = 50;
  std::uint32_t NewObjectId() { return m_nextObjectId <= kLastObjectId ? m_nextObjectId++ : 0; }
  std::uint32_t NextObjectId() const { return m_nextObjectId; }
  void SetNextObjectId(std::uint32_t id) { m_nextObjectId = id; }
  // Every user object of the document's parts: the top part's, then those
  // of each placed part.
  std::vector<SmartPtr<HostUserObject>> AllObjects() const;
  // The bodies with a solid that are shown, by object in creation order.
  std::vector<SmartPtr<HostBody>> VisibleBodies() const;
  // A body's solid where it stands in the document: a body of a part placed
  // in an assembly moved by the part's placement.
  SPtr<MbSolid> PlacedSolid(const HostBody& body) const;

  // The cursor: a ray in model coordinates, or none.
  void SetCursorRay(const MbCartPoint3D& point, const MbVector3D& direction);
  void ClearCursorRay() { m_hasCursor = false; }

  // The run of processes. StartProcess makes a process the running one
  // (ending the one before); EndRunningProcess asks the running one to end
  // (Stop, then EndProcess) and lets it go unless it started itself again.
  bool StartProcess(HostProcess& process, bool restart);
  void EndProcess(HostProcess& process);
  SmartPtr<HostProcess> RunningProcess() const { return m_running; }
  // Ends the running process without asking (the document closes).
  void AbortRunningProcess();
  // The view is painted at the host's idle point (PaintView), which a host
  // with a queue of input has: a process's InvalidateView then waits for it.
  // A document of a host driven directly paints at once (the default).
  void SetPaintWhenIdle(bool idle) { m_paintWhenIdle = idle; }
  bool PaintsWhenIdle() const { return m_paintWhenIdle; }
  // Paints the view: the running process draws what changed since the last paint.
  void PaintView();

  // Undo and redo. Each outermost undo group closed with commit is a step
  // that keeps the objects it changed as they were before it (record, name,
  // looks, place; or that it had none: the step made them); Undo puts them
  // back and keeps them as they were for Redo, so whatever a step made,
  // changed or took out (with what went with it) comes back or goes
  // together. A step keeps only what it changed: its cost does not grow with
  // the model, and a group that changed nothing is no step. Putting a step
  // back builds the objects it puts back with what depends on them, as a
  // command's end does. A new step drops what could be redone. Both refuse, with the
  // reason, while a command runs or a group is open, and when the model
  // changed since the step outside any step (that change would be lost). The
  // document's stored settings are no part of a step. UndoSteps: the names
  // of the steps Undo can take back, in order.
  std::vector<std::wstring> UndoSteps() const;
  std::vector<std::wstring> RedoSteps() const;
  int OpenUndoGroups() const { return static_cast<int>(m_undoOpen.size()); }
  bool Undo(std::string& why);
  bool Redo(std::string& why);
  // Told by an object of the model before its record, name or looks change
  // or it goes (ofModel: all but its looks), and by a part as an object
  // comes: the open step keeps the object as it was.
  void ObjectWillChange(const HostUserObject& object, bool ofModel);
  void ObjectWillCome(HostPart& part, const HostUserObject& object);
  // Redraws of the window.
  void RefreshWindow() { ++m_refreshes; }
  int RefreshCount() const { return m_refreshes; }
  // Moves with every change of the model's records, names and objects (and
  // back when a step changed nothing): the same mark, the same model.
  std::uint64_t ModelMark() const { return m_modelChanges; }

private:
  bool m_rowsFollowObjects = true;
  SmartPtr<HostPart> m_topPart;
  SmartPtr<HostPart> m_inPlacePart;
  SmartPtr<zkapi::IZelkorAPIObject> m_edited;
  SmartPtr<HostDocumentManager> m_manager;
  SmartPtr<HostSelectionManager> m_selection;
  SmartPtr<HostChooseManager> m_choose;
  SmartPtr<HostTessellationManager> m_tessellation;
  SinkList<zkapi::IDocumentFrameEvents> m_frame;
  SmartPtr<HostProcess> m_running;
  std::int32_t m_nextProcessId = 1;
  std::uint32_t m_nextObjectId = 1;
  bool m_editable = true;
  bool m_paintWhenIdle = false;
  bool m_hasCursor = false;
  MbCartPoint3D m_cursorPoint;
  MbVector3D m_cursorDir{0.0, 0.0, -1.0};
  // An object as a step keeps it: its part, number and place, and its
  // record (a copy), name and looks; no record: it was not in the part.
  struct KeptObject {
    SmartPtr<HostPart> part;
    std::uint32_t id = 0;
    std::uint64_t place = 0;
    SmartPtr<HostParameterRecord> record;
    std::wstring name;
    std::map<std::uint32_t, BodyLook> looks;
    // What its last build read and changed: put back, the object concerns
    // them until it is built again.
    std::set<std::uint32_t> reads;
    std::set<std::uint32_t> changes;
    // The objects whose last build read or changed it then: put back, they
    // are built again with it, also those built since without it (a patch
    // looks for the members passing through it, no record names them).
    std::set<std::uint32_t> users;
  };
  // The model as it was at a moment is named by the count of its changes
  // then; a model put back by undo or redo is given the name of now to the
  // step it leads to, so that the steps before it still find it unchanged.
  struct UndoStep {
    std::wstring name;
    std::vector<KeptObject> objects;  // as they were before the step (undo), after it (redo)
    std::uint64_t mark;               // the model the step (undo) or Undo (redo) left
    std::uint64_t result;             // the model taking the step back leads to
  };
  // The object of the part and number as it is now.
  static KeptObject KeepObject(HostPart& part, std::uint32_t id, std::uint64_t place);
  // Whether a changed object is back as the step found it: its record, name,
  // place and looks all as kept (a build that failed and took its record back).
  static bool BackAsKept(const KeptObject& kept);
  void PutBack(const std::vector<KeptObject>& objects);
  // Moves the last step of from to to, putting its objects back.
  bool StepOver(std::vector<UndoStep>& from, std::vector<UndoStep>& to, const char* what, std::string& why);

  std::vector<std::wstring> m_undoOpen;
  // What the open step changed, as it was before, by part and number.
  std::map<std::pair<const HostPart*, std::uint32_t>, KeptObject> m_stepObjects;
  std::uint64_t m_stepStart = 0;  // the model the open step began from
  // What changed while a command ran and no step was open (a sketch, a
  // point or a plane the host made for the command), as it was before, and
  // the model it began from: the command's next step takes it in; what is
  // left when the command ends is a step of its own.
  std::map<std::pair<const HostPart*, std::uint32_t>, KeptObject> m_pendingObjects;
  std::uint64_t m_pendingStart = 0;
  // The step that keeps a change of the model now: the open one, else the
  // running command's pending one; none outside both.
  std::map<std::pair<const HostPart*, std::uint32_t>, KeptObject>* StepKeeping();
  // A step of what is pending (the command ended without a step of its own).
  void CommitPending(const std::wstring& name);
  // Counts the changes of the model's records, names and objects.
  std::uint64_t m_modelChanges = 0;
  std::vector<UndoStep> m_undoSteps;
  std::vector<UndoStep> m_redoSteps;
  int m_refreshes = 0;
};

// Saves a document as JSON (written to a temporary file, then renamed) and
// reads it back. Errors come back as text; a failed load changes nothing.
struct DocumentIOResult {
  bool ok = false;
  std::string error;
};
// With withPicture a 3D document's file also keeps the picture of its
// visible bodies, drawn as it is saved (picture.h); the file of a library
// entry keeps one for the panels that show the entry.
DocumentIOResult SaveDocument(HostDocument& document, const std::string& path, bool withPicture = false);
// A load's errors name the file as shownAs when given (a copy of a library
// entry is named as the entry), else by its path.
DocumentIOResult LoadDocument(const std::string& path, SmartPtr<HostDocument>& loaded,
                              const std::string& shownAs = {});
// The picture a saved document keeps, read without building its model; false
// with the reason when the file cannot be read, holds no picture (it was
// saved without one) or a damaged one. Opening the document does not look at
// its picture.
bool ReadDocumentPicture(const std::string& path, zkapi::Picture& picture, std::string& why);

// A registration made through a resource module, in the order it was made.
struct Registration {
  enum Kind { Command, Resource };
  Kind kind;
  std::wstring name;
  int id;
};

class ResourcesModule : public zkapi::IResourcesModule, public zkapi::RefCounted {
public:
  explicit ResourcesModule(std::wstring library) : m_library(std::move(library)) {}
  std::wstring GetApiTypeName() const override { return L"ResourcesModule"; }
  bool RegisterResourceID(const std::wstring& name, int id) override;
  bool RegisterCommandID(const std::wstring& name, int id) override;
  void EndRegistration() override { ++m_closed; }

  const std::vector<Registration>& Registrations() const { return m_registrations; }
  int ClosedCount() const { return m_closed; }
  // The command id registered under the name, if any.
  std::optional<int> FindCommand(const std::wstring& name) const;
  // The resource id registered under the name, if any.
  std::optional<int> FindResource(const std::wstring& name) const;

private:
  std::wstring m_library;
  std::vector<Registration> m_registrations;
  int m_closed = 0;
};

// A table of texts: lines "id<TAB>text" in UTF-8, "\n" and "\t" escapes in
// the text, lines starting with '#' and empty lines skipped.
struct TextTable {
  std::map<int, std::wstring> texts;
  // One line per problem: "SOURCE:LINE: reason", or "SOURCE: reason" for the
  // whole table.
  std::vector<std::string> problems;
};
// Longest line of a table and largest texts file read.
inline constexpr std::size_t kMaxTextLine = 8192;
inline constexpr std::uintmax_t kMaxTextsFile = 8u << 20;
// Reads a table. A line longer than kMaxTextLine bytes, a line without a
// whole number and a tab, and a second text of an id are reported and
// skipped; every other line is kept.
TextTable ReadTextTable(std::istream& in, const std::string& source);
// Reads a texts file: only a regular file (a link is followed to it) of at
// most kMaxTextsFile bytes; a file that gives no text is reported.
TextTable ReadTextFile(const std::string& path);

// The interface languages the host has texts for; English is the base.
inline constexpr const wchar_t* kBaseLanguage = L"en";
// The language of the locale: LC_ALL, LC_MESSAGES and LANG in that order, the
// first one set decides; Russian for a "ru" locale ("ru", "ru_RU.UTF-8"),
// English otherwise.
std::wstring LanguageFromLocale();

// Texts of one library.
class Dictionary : public zkapi::IZelkorDictionary, public zkapi::RefCounted {
public:
  std::wstring GetApiTypeName() const override { return L"Dictionary"; }
  std::wstring GetString(void* resourceModule, int id) override;
  // Reads a texts file (ReadTextFile) over the texts held: an id it gives gets
  // its text, the others keep theirs. True when the file gave a text; error
  // receives every problem, one per line.
  bool LoadFile(const std::string& path, std::string* error = nullptr);
  void SetString(int id, std::wstring text) { m_texts[id] = std::move(text); }
  void Clear() { m_texts.clear(); }
  size_t Size() const { return m_texts.size(); }
  // The ids that have a text, in ascending order.
  std::vector<int> Ids() const;

private:
  std::map<int, std::wstring> m_texts;
};

class ProceduresLibrary : public zkapi::IProceduresLibrary, public zkapi::ILibrary, public zkapi::RefCounted {
public:
  ProceduresLibrary(std::wstring name, std::wstring fileName);
  std::wstring GetApiTypeName() const override { return L"Library"; }
  std::wstring GetName() const override { return m_name; }
  std::wstring GetFileName() const override { return m_fileName; }
  SmartPtr<zkapi::IZelkorDictionary> GetDictionary() override { return m_dictionary; }
  // What runs the library's commands (the plug-in's callback).
  void SetCommandRunner(LibraryCommandCallback runner) { m_runner = std::move(runner); }
  const LibraryCommandCallback& GetCommandRunner() const { return m_runner; }

  SmartPtr<Dictionary> GetHostDictionary() { return m_dictionary; }
  // Reads the library's texts for a language anew from a texts folder:
  // FOLDER/NAME.tsv (English), then for another language
  // FOLDER/LANGUAGE/NAME.tsv over it, so that a text the translation lacks
  // stays English. Every problem is added to problems.
  void LoadTexts(const std::string& folder, const std::wstring& language, std::vector<std::string>& problems);
  SmartPtr<ResourcesModule> GetModule() { return m_module; }

private:
  std::wstring m_name;
  std::wstring m_fileName;
  SmartPtr<Dictionary> m_dictionary;
  SmartPtr<ResourcesModule> m_module;
  LibraryCommandCallback m_runner;
};

class HostError : public zkapi::IZelkorError, public zkapi::RefCounted {
public:
  std::wstring GetApiTypeName() const override { return L"Error"; }
  int GetErrorCode() const override { return m_code; }
  void ResetError() override { m_code = 0; }
  void SetErrorCode(int code) { m_code = code; }

private:
  int m_code = 0;
};

// The library-actions object: keeps copies of the callbacks a plug-in hands over.
class LibraryActions : public IZelkorLibraryActions {
public:
  void SetRunCommandCallback(const LibraryCommandCallback& cb) override { Record(L"command"), runCommand = cb; }
  void SetCommandStateCallback(const LibraryCommandStateCallback& cb) override { Record(L"state"), commandState = cb; }
  void SetPropertiesObjectCallback(const LibraryPropertiesCallback& cb) override { Record(L"properties"), propertiesObject = cb; }
  void SetMenuIdCallback(const LibraryMenuIdCallback& cb) override { Record(L"menu"), menuId = cb; }

  LibraryCommandCallback runCommand;
  LibraryCommandStateCallback commandState;
  LibraryPropertiesCallback propertiesObject;
  LibraryMenuIdCallback menuId;
  std::vector<std::wstring> handOverOrder;  // which callbacks came, in order

private:
  void Record(const wchar_t* what) { handOverOrder.emplace_back(what); }
};

class HostApplication : public zkapi::IApplication, public zkapi::RefCounted {
public:
  HostApplication();
  std::wstring GetApiTypeName() const override { return L"Application"; }
  SmartPtr<zkapi::IResourcesModule> GetResourcesModule(const std::wstring& libraryName) override;
  SmartPtr<zkapi::IProceduresLibrary> GetLibrary(const std::wstring& libraryName) override;
  SmartPtr<zkapi::IZelkorDocument> GetActiveDocument() override { return m_active; }
  SmartPtr<zkapi::IZelkorError> GetError() override { return m_error; }
  bool ExecuteCommand(int command, bool flag) override;
  bool ExecuteLibCommand(int command, const std::wstring& library, bool flag) override;
  void OpenHelp(const std::wstring& libraryName, int topic) override;
  void ShowBalloon(const std::wstring& text, zkMessageTypeEnum type) override;
  void ShowError(const std::wstring& text) override;
  int MessageBox(const std::wstring& text, int buttons) override;
  void EnableMainWindow(bool enable) override;
  // The host program has no native main window of its own.
  std::uintptr_t GetMainWindowHandle() override { return 0; }
  std::wstring GetLanguage() const override { return m_language; }
  std::wstring FindPropertyLibrary(const std::wstring& fileName) override;
  SmartPtr<zkapi::IMenu> CreateMenu() override { return zkapi::MakeObject<HostMenu>(); }
  long AdviseApplicationEvents(const SmartPtr<zkapi::IApplicationEvents>& sink) override { return m_appEvents.Add(sink); }
  void UnAdviseApplicationEvents(long cookie) override { m_appEvents.Remove(cookie); }
  long AdviseLibraryManagerEvents(const SmartPtr<zkapi::ILibraryManagerEvents>& sink) override {
    return m_libraryEvents.Add(sink);
  }
  void UnAdviseLibraryManagerEvents(long cookie) override { m_libraryEvents.Remove(cookie); }

  // Host side.
  Journal& GetJournal() { return m_journal; }
  // The interface language; the locale's at start (LanguageFromLocale).
  void SetLanguage(std::wstring language) { m_language = std::move(language); }
  SmartPtr<ProceduresLibrary> AddLibrary(const std::wstring& name, const std::wstring& fileName);
  SmartPtr<ProceduresLibrary> FindLibrary(const std::wstring& name) const;
  SmartPtr<HostDocument> NewDocument(DocumentTypeEnum type);
  void AddDocument(SmartPtr<HostDocument> document);
  // Opens a saved document (LoadDocument) and makes it the active one. The
  // objects that cannot be built from their records are told once, in one
  // warning naming each (number, name) and why; their records stay as stored.
  DocumentIOResult OpenDocument(const std::string& path);
  void SetActiveDocument(SmartPtr<HostDocument> document) { m_active = std::move(document); }
  SmartPtr<HostDocument> GetActiveHostDocument() const { return m_active; }
  const std::vector<SmartPtr<HostDocument>>& Documents() const { return m_documents; }
  void CloseDocument(const SmartPtr<HostDocument>& document);
  // The host has an idle point (a queue of input it works through): the
  // views of its 3D documents are painted there (PaintViews), not at once.
  void SetPaintWhenIdle(bool idle);
  // The idle point: every 3D document's view is painted where it is due.
  void PaintViews();
  HostError& GetHostError() { return *m_error; }
  bool IsMainWindowEnabled() const { return m_mainWindowEnabled; }
  // The button a message box answers with (host program and tests set it).
  void SetAnswerForMessageBox(int answer) { m_messageBoxAnswer = answer; }
  SinkList<zkapi::IApplicationEvents>& ApplicationEvents() { return m_appEvents; }
  SinkList<zkapi::ILibraryManagerEvents>& LibraryManagerEvents() { return m_libraryEvents; }
  // A library by name, file name or the name it shows.
  SmartPtr<ProceduresLibrary> FindLibraryByNameOrFile(const std::wstring& name) const;
  // The user starts a command of a library: the listeners may take it over
  // (TryExecute false); otherwise the command still running ends and the
  // library runs the new one. False when it did not run.
  bool RequestLibCommand(const std::wstring& library, int command);
  // Library commands asked for while another command was handled run after
  // it (the host posts them); RunPendingCommands runs them in order.
  bool HasPendingCommands() const { return !m_pending.empty(); }
  void RunPendingCommands();
  // The host's own commands: 3202 confirms the running process (Enter),
  // 3206 ends it (Esc).
  static constexpr int kHostCommandConfirm = 3202;
  static constexpr int kHostCommandStop = 3206;
  // The error code of a library command asked for while a command runs.
  static constexpr int kErrorCommandRunning = 180;
  // The predefined values an edit with a predefined-value list (its number)
  // offers: the values last typed into any edit of that list, the latest
  // first, each once, at most kPredefinedValues of them.
  static constexpr std::size_t kPredefinedValues = 10;
  const std::vector<double>& PredefinedValues(int number) const;
  void RememberPredefinedValue(int number, double value);

private:
  Journal m_journal;
  std::map<int, std::vector<double>> m_predefined;
  std::wstring m_language = LanguageFromLocale();
  std::vector<SmartPtr<ProceduresLibrary>> m_libraries;
  std::vector<SmartPtr<HostDocument>> m_documents;
  SmartPtr<HostDocument> m_active;
  SmartPtr<HostError> m_error;
  bool m_mainWindowEnabled = true;
  bool m_paintWhenIdle = false;
  int m_messageBoxAnswer = 1;
  SinkList<zkapi::IApplicationEvents> m_appEvents;
  SinkList<zkapi::ILibraryManagerEvents> m_libraryEvents;
  std::vector<std::pair<std::wstring, int>> m_pending;
};

std::string ToUtf8(const std::wstring& text);
// The folder of the running host program, with a trailing separator.
std::wstring ProgramFolder();
std::wstring FromUtf8(const std::string& text);

}  // namespace zkhost
