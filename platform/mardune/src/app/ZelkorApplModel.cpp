/*
 * Answers questions about the objects of a host model: which feature, bodies, holding group or
 * tree position belong to an object, and why it could not be built. Much of it rests on
 * GetFeatureObject, which leads from a model object to its feature, and on GetBodyObj and
 * GetObjByBody, which lead from an object to a body and from a body back to the object that made
 * it. A null object or document is answered with an empty value, 0, -1 or false. CreateMenu stands
 * apart: it builds a menu from the command registrations of a library.
 */
#include "mardune/ZelkorApplModel.h"

#include <algorithm>

#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "zkapi/host.h"
#include "zkapi/macro.h"
#include "zkapi/seams.h"

namespace ZelkorAppl {

namespace {

// A menu item's text: the library's text of its id, the framework's, or
// the name it was registered with.
std::wstring ItemText(const zkapi::SmartPtr<zkapi::IApplication>& app, int id, const std::wstring& libName,
                      void* resModule, const std::wstring& name) {
  // Each source is passed over when it is absent or gives an empty text, so an untranslated id
  // still shows its registered name.
  if (auto library = app->GetLibrary(libName))
    if (auto dictionary = library->GetDictionary())
      if (auto text = dictionary->GetString(resModule, id); !text.empty()) return text;
  if (auto text = LoadMarduneStr(id); !text.empty()) return text;
  return name;
}

}  // namespace

std::vector<IBodyPtr> GetResultBodies(const IModelObjectPtr& object, bool all) {
  std::vector<IBodyPtr> bodies;
  if (auto feature = GetFeatureObject(object)) bodies = feature->GetResultBodies();
  // Hidden bodies are nulled in place, not erased, so the others keep their index in the feature's
  // list. Callers must therefore test each entry for null.
  if (!all)
    for (auto& body : bodies)
      if (body && !body->IsVisible()) body.reset();
  return bodies;
}

IFeaturePtr GetFeatureObject(const IModelObjectPtr& object) { return object ? object->GetFeature() : IFeaturePtr(); }

// An empty result means either that the object has no feature or that its feature is valid. A
// failed one always goes the other way, through the builder's own reason or the general text.
std::wstring BuildFailureOf(const IModelObjectPtr& object) {
  constexpr int kNotBuiltText = 31900;  // the object cannot be built (its builder gave no reason)
  const IFeaturePtr feature = GetFeatureObject(object);
  if (!feature || feature->IsValid()) return {};
  // The cast gives null for an object of another class, which then gets the general text.
  const auto* host = dynamic_cast<const zkhost::HostUserObject*>(object.get());
  const std::wstring given = host ? host->GetBuildError() : std::wstring();
  return given.empty() ? LoadMarduneStr(kNotBuiltText) : given;
}

// An operation on the feature is another object of the same part whose Changes() holds the
// feature's number. The result keeps the order of the part's list.
std::vector<IModelObjectPtr> SubFeatureCollection(const IFeaturePtr& feature) {
  std::vector<IModelObjectPtr> operations;
  const IModelObjectPtr node(feature);
  const zkapi::SmartPtr<zkhost::HostPart> part{node ? node->GetPart() : IPartPtr()};
  if (!part) return operations;
  // The node is known to be non-null here, since the part was obtained through it.
  const std::uint32_t number = node->GetRef().object;
  // The host part's own list, read in place: a large tree is not copied to
  // find the few operations on one object.
  for (const zkapi::SmartPtr<zkhost::HostUserObject>& user : part->Objects())
    if (user->GetId() != number && user->Changes().count(number))
      operations.emplace_back(static_cast<zkapi::IUserObject3D*>(user.get()));
  return operations;
}

std::int32_t LtGetObjectTreeIndex(const IAPIObjectPtr& object) {
  const zkapi::SmartPtr<zkhost::HostUserObject> user(object);
  const zkapi::SmartPtr<zkhost::HostPart> part{user ? user->GetPart() : IPartPtr()};
  // A null user leaves part null as well, so the first test also guards the call in the second.
  if (!part || !user->IsInModel()) return -1;
  // Searched in the host part's own list, not in a copy of the whole tree.
  const std::size_t index = part->IndexOf(user.get());
  // An index at or past the end of the list means the object was not found; the INT32_MAX bound
  // keeps the cast from overflowing.
  return index < part->Objects().size() && index < INT32_MAX ? static_cast<std::int32_t>(index) : -1;
}

std::uint32_t LtGetMainName(const IAPIObjectPtr& object) {
  const IModelObjectPtr model(object);
  return model ? model->GetRef().object : 0;
}

bool CanEditFeature(const IZelkorDocument3DPtr& document, const IModelObjectPtr& object) {
  const IModelObjectPtr node(GetFeatureObject(object));
  const IPartPtr part = node ? node->GetPart() : IPartPtr();
  const IPartPtr work = document ? document->GetWorkPart() : IPartPtr();
  // The feature must belong to the part now being worked on and also have a place in its tree. The
  // index is -1 for an object that is not in the model, so such a feature is refused.
  return part && work && zkapi::SameObject(part, work) && LtGetObjectTreeIndex(IAPIObjectPtr(node)) >= 0;
}

IModelObjectPtr GetDefaultObject(const IPartPtr& part, zkObj3dTypeEnum type) {
  switch (type) {
    case o3d_axisOX: return GetDefaultAxisFromCurrLCS(part, a_AxisX);
    case o3d_axisOY: return GetDefaultAxisFromCurrLCS(part, a_AxisY);
    case o3d_axisOZ: return GetDefaultAxisFromCurrLCS(part, a_AxisZ);
    default: return {};
  }
}

// Tries the object as a body, a face, an edge and last as a feature. A feature may have several
// bodies; the first non-null one stands for it.
IBodyPtr GetBodyObj(const IModelObjectPtr& object) {
  if (!object) return {};
  if (IBodyPtr body{object}) return body;
  if (IFacePtr face{object}) return face->GetBody();
  if (IEdgePtr edge{object}) return edge->GetBody();
  if (IFeaturePtr feature{object}) {
    for (const auto& body : feature->GetResultBodies())
      if (body) return body;
  }
  return {};
}

IModelObjectPtr GetObjByBody(const IBodyPtr& body) {
  return body ? IModelObjectPtr(body->GetFeature()) : IModelObjectPtr();
}

// The group that holds the node: the group of a weld seam, the macro of an
// applied standard solution.
IModelObjectPtr GetOwnFeatureObject(const IModelObjectPtr& object) {
  const IPartPtr part = object ? object->GetPart() : IPartPtr();
  if (!part) return {};
  const std::uint32_t id = object->GetRef().object;
  for (const IModelObjectPtr& node : part->GetModelObjects()) {
    const IUserObject3DPtr user(node);
    const IObjectGroupPtr group(user ? user->GetParameterObject() : IAPIObjectPtr());
    // A group is not taken as its own holder, even if its list should contain its own number.
    if (!group || zkapi::SameObject(node, object)) continue;
    const std::vector<zkapi::ObjectRef> held = group->GetObjects();
    if (std::any_of(held.begin(), held.end(), [id](const zkapi::ObjectRef& ref) { return ref.object == id; }))
      return node;
  }
  return {};
}

// A body is returned as it is. Any other object counts only when its body leads back to that same
// object through GetObjByBody, so picking a face does not pass for picking the whole body.
IBodyPtr GetPickedBody(const IModelObjectPtr& object) {
  if (!object) return {};
  if (IBodyPtr body{object}) return body;
  const IBodyPtr body = GetBodyObj(object);
  return body && zkapi::SameObject(GetObjByBody(body), object) ? body : IBodyPtr();
}

std::vector<IBodyPtr> GetPickedBodies(const IModelObjectPtr& object) {
  const IBodyPtr first = GetPickedBody(object);
  if (!first) return {};
  if (IBodyPtr body{object}) return {body};
  std::vector<IBodyPtr> bodies;
  // Only visible bodies whose feature is the picked object are gathered; the hidden ones arrive
  // here as null.
  for (const IBodyPtr& body : GetResultBodies(object, false))
    if (body && zkapi::SameObject(GetObjByBody(body), object)) bodies.push_back(body);
  // When all of its bodies are hidden the list would be empty, so the body found by GetPickedBody
  // is returned and a successful pick never yields nothing.
  if (bodies.empty()) bodies.push_back(first);
  return bodies;
}

bool isSmoothMathEdge(const IModelObjectPtr& edge) {
  IEdgePtr asEdge(edge);
  return asEdge && asEdge->IsSmooth();
}

bool GetMatrixFromTo(const IZelkorDocument3DPtr& document, const IPartPtr& from, const IPartPtr& to,
                     MbMatrix3D& matrix) {
  if (!document || !from || !to) return false;
  matrix = zkapi::MatrixFromPartToPart(*from, *to);
  return true;
}

std::vector<IPartPtr> GetPartCollectionEx(const IPartPtr& part) { return part ? part->GetSubParts() : std::vector<IPartPtr>(); }

bool CheckDoc(const IZelkorDocument3DPtr& document) {
  return document && document->GetDocumentType() == zkDocumentPart && document->GetWorkPart();
}

IMenuPtr CreateMenu(int menuId, const std::wstring& libName, void* resModule) {
  auto app = GetZelkor();
  if (!app || menuId == 0) return {};
  zkapi::SmartPtr<zkhost::ResourcesModule> module(app->GetResourcesModule(libName));
  if (!module) return {};
  const auto& registrations = module->Registrations();
  auto it = std::find_if(registrations.begin(), registrations.end(), [&](const zkhost::Registration& r) {
    return r.kind == zkhost::Registration::Command && r.id == menuId;
  });
  // The registration of the menu itself is only the starting mark; its items begin with the next
  // entry.
  if (it == registrations.end()) return {};
  auto menu = app->CreateMenu();
  for (++it; it != registrations.end(); ++it) {
    // The items are the unbroken run of commands named CM_... after the menu's own entry. With the
    // registrations menu 10, CM_A, CM_B, menu 20, CM_C, menu 10 gets CM_A and CM_B. The
    // registration order therefore decides which menu an item joins.
    if (it->kind != zkhost::Registration::Command || it->name.rfind(L"CM_", 0) != 0) break;
    menu->AddItem(it->id, ItemText(app, it->id, libName, resModule, it->name));
  }
  return menu;
}

void RefreshWindow(const IZelkorDocument3DPtr& document) {
  if (auto* host = dynamic_cast<zkhost::HostDocument3D*>(document.get())) host->RefreshWindow();
}

}  // namespace ZelkorAppl
