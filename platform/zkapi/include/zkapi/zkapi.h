#pragma once
// The host API: the interfaces through which a plug-in reaches the host.
// Interfaces only; the host model in host.h implements them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbMatrix3D.h"
#include "gemkern/MbVector3D.h"
#include "zkapi/SmartPtr.h"

using LPWSTR = wchar_t*;
using COLORREF = std::uint32_t;  // red in the lowest byte, then green, then blue

enum zkRunCommandModeEnum { zkRunCommandNormal = 0, zkRunCommandRepeat = 1 };

enum DocumentTypeEnum {
  zkDocumentUnknown = 0,
  zkDocumentDrawing = 1,   // 2D drawing
  zkDocumentFragment = 2,  // 2D fragment
  zkDocumentAssembly = 3,  // 3D assembly
  zkDocumentPart = 4,      // 3D part
};

// Folders of the host installation.
enum zkSystemPathTypeEnum {
  zkBinaryFiles = 5,  // the host's programs and libraries
  zkTemplates = 8,    // document templates
};

enum zkMessageTypeEnum {
  zkMessageInformation = 64,
  zkMessageWarning = 48,
  zkMessageError = 16,
};

namespace zkapi {

class IApplication;
class IZelkorDocument;
class ILibraryPropertiesObject;
// Declared in model.h, panel.h and process.h (included at the end).
class IModelObject;
class IUserObject3D;
class IDocument3DManager;
class ISelectionManager;
class IChooseManager;
class IExternalTessellationManager;
class IProcess;
class IPropertyManager;
class IMenu;
class IDocumentEvents;
class IDocumentFrameEvents;
class IApplicationEvents;
class ILibraryManagerEvents;
struct ObjectRef;

// Base of every object of the host model that a plug-in can be handed.
class IZelkorAPIObject : public virtual IAPIObject {
public:
  virtual std::wstring GetApiTypeName() const = 0;
};

// A typed value of a user-data storage.
using StorageValue =
    std::variant<std::int32_t, std::uint32_t, double, bool, std::wstring, std::vector<std::uint8_t>>;

// A document's named key/value storage for plug-in data. Saved and loaded with
// the document.
class IUserDataStorage : public virtual IZelkorAPIObject {
public:
  virtual std::wstring GetName() const = 0;
  virtual void SetValue(const std::wstring& key, const StorageValue& value) = 0;
  virtual std::optional<StorageValue> GetValue(const std::wstring& key) const = 0;
  virtual bool RemoveValue(const std::wstring& key) = 0;
  virtual std::vector<std::wstring> GetKeys() const = 0;  // in insertion order
};

class IPart : public virtual IZelkorAPIObject {
public:
  virtual std::wstring GetName() const = 0;
  virtual bool IsInPlaceEdited() const = 0;
  virtual void EndInPlaceEdit() = 0;

  // The model tree: the part's nodes in creation order.
  virtual std::vector<SmartPtr<IModelObject>> GetModelObjects() = 0;
  // A new user object of a kind, not yet in the tree, with an empty record.
  virtual SmartPtr<IUserObject3D> CreateUserObject(const std::wstring& guid, int typeNumber) = 0;
  // Appends a user object made by CreateUserObject to the tree and builds it.
  virtual bool AddObject(const SmartPtr<IUserObject3D>& object) = 0;
  // Takes a node out of the tree; what used it or what it changed is rebuilt.
  virtual bool RemoveObject(const SmartPtr<IModelObject>& object) = 0;
  // Rebuilds every node in creation order; false when one failed.
  virtual bool Rebuild() = 0;

  // Assemblies: the parts placed in this one, in the order they were placed;
  // the part this one is placed in (none for a document's top part); and the
  // placement, the matrix from this part's coordinates into that part's
  // (the identity for a top part).
  virtual std::vector<SmartPtr<IPart>> GetSubParts() = 0;
  virtual SmartPtr<IPart> GetParentPart() = 0;
  virtual MbMatrix3D GetPlacement() const = 0;
};

// The matrix from the coordinates of one part into those of another of the
// same document: up through the placements to the top part, then down.
MbMatrix3D MatrixFromPartToPart(IPart& from, IPart& to);

class IZelkorDocument : public virtual IZelkorAPIObject {
public:
  virtual DocumentTypeEnum GetDocumentType() const = 0;
  virtual std::wstring GetPathName() const = 0;
  // Version of the file format the document was read from (current when new).
  virtual int GetFileVersion() const = 0;
  // The document's storage of that name; made on first request when create.
  virtual SmartPtr<IUserDataStorage> GetUserDataStorage(const std::wstring& name, bool create = true) = 0;
  virtual long AdviseDocumentEvents(const SmartPtr<IDocumentEvents>& sink) = 0;
  virtual void UnAdviseDocumentEvents(long cookie) = 0;
};

class IZelkorDocument3D : public virtual IZelkorDocument {
public:
  virtual SmartPtr<IPart> GetTopPart() = 0;
  // The part being edited in place, or the top part.
  virtual SmartPtr<IPart> GetWorkPart() = 0;
  // The object re-opened for editing by an edit command, or none.
  virtual SmartPtr<IZelkorAPIObject> GetEditedObject() = 0;

  virtual SmartPtr<IDocument3DManager> GetDocument3DManager() = 0;
  virtual SmartPtr<ISelectionManager> GetSelectionManager() = 0;
  virtual SmartPtr<IChooseManager> GetChooseManager() = 0;
  virtual SmartPtr<IExternalTessellationManager> GetTessellationManager() = 0;
  // A new host process for a command (answers IProcess3D too).
  virtual SmartPtr<IProcess> CreateProcess() = 0;
  // The process the user works with now, or none.
  virtual SmartPtr<IProcess> GetRunningProcess() = 0;
  // Whether the document takes changes from the user now (false while it is
  // read-only or its window is busy).
  virtual bool IsEditable() const = 0;
  // The ray under the cursor in model coordinates; false without a cursor in
  // the model window.
  virtual bool GetCursorRay(MbCartPoint3D& point, MbVector3D& direction) const = 0;
  // The object a reference names, in any part; none when it is gone.
  virtual SmartPtr<IModelObject> FindObject(const ObjectRef& ref) = 0;
  // Changes made between the two calls are one step of undo.
  virtual void BeginUndoGroup(const std::wstring& name) = 0;
  virtual void EndUndoGroup(bool commit) = 0;
  virtual long AdviseFrameEvents(const SmartPtr<IDocumentFrameEvents>& sink) = 0;
  virtual void UnAdviseFrameEvents(long cookie) = 0;
};

class IResourcesModule : public virtual IZelkorAPIObject {
public:
  virtual bool RegisterResourceID(const std::wstring& name, int id) = 0;
  virtual bool RegisterCommandID(const std::wstring& name, int id) = 0;
  virtual void EndRegistration() = 0;
};

class IZelkorDictionary : public virtual IZelkorAPIObject {
public:
  // Text of a string of the module, empty when it has none.
  virtual std::wstring GetString(void* resourceModule, int id) = 0;
};

class IProceduresLibrary : public virtual IZelkorAPIObject {
public:
  virtual std::wstring GetName() const = 0;
  virtual std::wstring GetFileName() const = 0;
  virtual SmartPtr<IZelkorDictionary> GetDictionary() = 0;
};

class IZelkorError : public virtual IZelkorAPIObject {
public:
  virtual int GetErrorCode() const = 0;
  virtual void ResetError() = 0;
};

class IApplication : public virtual IZelkorAPIObject {
public:
  virtual SmartPtr<IResourcesModule> GetResourcesModule(const std::wstring& libraryName) = 0;
  virtual SmartPtr<IProceduresLibrary> GetLibrary(const std::wstring& libraryName) = 0;
  virtual SmartPtr<IZelkorDocument> GetActiveDocument() = 0;
  virtual SmartPtr<IZelkorError> GetError() = 0;
  // Runs a host command by number.
  virtual bool ExecuteCommand(int command, bool flag) = 0;
  // Runs a command of an application library given by name or file name.
  virtual bool ExecuteLibCommand(int command, const std::wstring& library, bool flag) = 0;
  virtual void OpenHelp(const std::wstring& libraryName, int topic) = 0;
  virtual void ShowBalloon(const std::wstring& text, zkMessageTypeEnum type) = 0;
  virtual void ShowError(const std::wstring& text) = 0;
  virtual int MessageBox(const std::wstring& text, int buttons) = 0;
  // Enables (true) or disables (false) the main window around a modal dialog.
  virtual void EnableMainWindow(bool enable) = 0;
  // The native handle of the host's main window, 0 when it shows none.
  virtual std::uintptr_t GetMainWindowHandle() = 0;
  // The language of the host's interface, as a language code ("en", "ru").
  virtual std::wstring GetLanguage() const = 0;
  // The full name of a property library file (".vqz"): beside a loaded
  // application library first, then in the host program's folder; empty
  // when neither holds it.
  virtual std::wstring FindPropertyLibrary(const std::wstring& fileName) = 0;

  virtual SmartPtr<IMenu> CreateMenu() = 0;
  virtual long AdviseApplicationEvents(const SmartPtr<IApplicationEvents>& sink) = 0;
  virtual void UnAdviseApplicationEvents(long cookie) = 0;
  virtual long AdviseLibraryManagerEvents(const SmartPtr<ILibraryManagerEvents>& sink) = 0;
  virtual void UnAdviseLibraryManagerEvents(long cookie) = 0;
};

}  // namespace zkapi

// The host's library-actions object: takes the plug-in's four callbacks at load.
using LibraryCommandCallback = std::function<void(std::uint32_t, zkRunCommandModeEnum)>;
using LibraryCommandStateCallback = std::function<void(int, bool&, int&, std::wstring&)>;
using LibraryPropertiesCallback =
    std::function<zkapi::ILibraryPropertiesObject*(zkapi::SmartPtr<zkapi::IZelkorAPIObject>)>;
using LibraryMenuIdCallback = std::function<int()>;

class IZelkorLibraryActions {
public:
  virtual void SetRunCommandCallback(const LibraryCommandCallback& callback) = 0;
  virtual void SetCommandStateCallback(const LibraryCommandStateCallback& callback) = 0;
  virtual void SetPropertiesObjectCallback(const LibraryPropertiesCallback& callback) = 0;
  virtual void SetMenuIdCallback(const LibraryMenuIdCallback& callback) = 0;

protected:
  virtual ~IZelkorLibraryActions() = default;
};

using IApplicationPtr = zkapi::SmartPtr<zkapi::IApplication>;
using IResourcesModulePtr = zkapi::SmartPtr<zkapi::IResourcesModule>;
using IUserDataStoragePtr = zkapi::SmartPtr<zkapi::IUserDataStorage>;
using IZelkorDocumentPtr = zkapi::SmartPtr<zkapi::IZelkorDocument>;
using IZelkorDocument3DPtr = zkapi::SmartPtr<zkapi::IZelkorDocument3D>;
using IPartPtr = zkapi::SmartPtr<zkapi::IPart>;

// The model, the panel, processes and property sheets.
#include "zkapi/model.h"
#include "zkapi/panel.h"
#include "zkapi/process.h"
#include "zkapi/properties.h"
