#pragma once
// Builders: how the host makes the geometry of a user object. One builder per
// object kind (GUID, compared ignoring case) reads the object's parameter
// record and makes its result bodies; an operation's builder changes the
// bodies of the objects it refers to. A part builds its tree in creation
// order, so those bodies are built before the operation that changes them.
#include <cstdint>
#include <functional>
#include <string>

#include "gemkern/MbSolid.h"
#include "gemkern/SPtr.h"
#include "zkapi/zkapi.h"

namespace zkapi {

class IBuildContext {
public:
  virtual SmartPtr<IZelkorDocument3D> GetDocument() = 0;
  virtual SmartPtr<IPart> GetPart() = 0;
  virtual SmartPtr<IUserObject3D> GetObject() = 0;
  virtual SmartPtr<IUserParameters> GetParameters() = 0;
  // An object the record refers to (built already when it comes earlier).
  virtual SmartPtr<IModelObject> Resolve(const ObjectRef& ref) = 0;
  // Adds (or replaces) the object's result body of that number.
  virtual SmartPtr<IBody> AddResultBody(std::uint32_t number, SPtr<MbSolid> solid) = 0;
  virtual SPtr<MbSolid> GetBodySolid(const SmartPtr<IBody>& body) = 0;
  // Gives a body new geometry (an operation on an earlier object's body).
  virtual bool SetBodySolid(const SmartPtr<IBody>& body, SPtr<MbSolid> solid) = 0;
  // Why the build failed (kept with the object, reported by the host).
  virtual void SetError(const std::wstring& text) = 0;
  // Whether the build is a preview of a command (shown for a moment and made
  // again when the object is kept): it may skip the full checks of a result.
  virtual bool IsPreview() const { return false; }

protected:
  ~IBuildContext() = default;
};

// False (with SetError) when the object cannot be built; the object then has
// no bodies and counts as invalid.
using ObjectBuilder = std::function<bool(IBuildContext& context)>;

// The builder table. Registering a kind again replaces its builder.
void RegisterObjectBuilder(const std::wstring& guid, ObjectBuilder builder);
bool UnregisterObjectBuilder(const std::wstring& guid);
ObjectBuilder FindObjectBuilder(const std::wstring& guid);

// The solid of a body (empty for a body without geometry).
SPtr<MbSolid> GetBodySolid(const SmartPtr<IBody>& body);

}  // namespace zkapi
