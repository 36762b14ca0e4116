#pragma once
// Macro objects: a node of the model tree with which a library groups the
// objects it made. A macro keeps the library's parameter bytes, the library
// that made it (file and name) and the edit command that re-opens it, two
// settings of the host, and its association objects: objects of the model
// the macro was made on, by position, and the objects it groups. Its
// parameter object answers IMacroObject3D and ILibraryParameters.
#include <cstdint>
#include <string>
#include <vector>

#include "zkapi/zkapi.h"

namespace zkapi {

inline constexpr const wchar_t kMacroObjectKind[] = L"{6B1C2A40-5D37-4E8A-9F10-3A7C0D5E2B06}";

// The parameters a library keeps on an object it made.
class ILibraryParameters : public virtual IZelkorAPIObject {
public:
  virtual void SetUserParams(const std::vector<std::uint8_t>& bytes) = 0;
  virtual std::vector<std::uint8_t> GetUserParams() const = 0;
  virtual void SetLibraryFileName(const std::wstring& fileName) = 0;
  virtual std::wstring GetLibraryFileName() const = 0;
  virtual void SetLibraryName(const std::wstring& name) = 0;
  virtual std::wstring GetLibraryName() const = 0;
  // The edit command (the object's type number).
  virtual void SetEditCommand(int command) = 0;
  virtual int GetEditCommand() const = 0;
};

// A node that groups other nodes of its part (a macro, a seam group): taking
// it out of its part takes them with it.
class IObjectGroup : public virtual IZelkorAPIObject {
public:
  // The objects it groups, in order.
  virtual std::vector<ObjectRef> GetObjects() const = 0;
};

class IMacroObject3D : public virtual IObjectGroup {
public:
  // The association object at a position (a body or another model object);
  // an empty reference leaves the position empty. Positions before it that
  // were never set stay empty.
  virtual void SetAssociationObject(std::uint32_t index, const ObjectRef& object) = 0;
  // An empty reference for a position that holds none.
  virtual ObjectRef GetAssociationObject(std::uint32_t index) const = 0;
  // The objects the macro groups (its content), in order. Taking the macro
  // out of its part takes its content out with it.
  virtual void SetObjects(const std::vector<ObjectRef>& objects) = 0;
  // The host's two settings of a macro (numbers 1 and 2).
  virtual void SetSetting(int number, bool value) = 0;
  virtual bool GetSetting(int number) const = 0;
};

// The objects a macro was made on (its association objects, empty positions
// left out); none for an object that is no macro.
std::vector<ObjectRef> MacroAssociations(const IUserParameters& record);

}  // namespace zkapi

using IObjectGroupPtr = zkapi::SmartPtr<zkapi::IObjectGroup>;
using IMacroObject3DPtr = zkapi::SmartPtr<zkapi::IMacroObject3D>;
using ILibraryParametersPtr = zkapi::SmartPtr<zkapi::ILibraryParameters>;
