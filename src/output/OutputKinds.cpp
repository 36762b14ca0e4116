/*
 * Finds the model object behind a body or API object and reads the GUID in its record as its kind.
 * The kind tests compare that GUID with a caller's list, ignoring letter case, and an object
 * without a record passes through as an empty kind.
 */
#include "output/OutputKinds.h"

#include <cwchar>

#include "mardune/MetalStructParam.h"
#include "mardune/PlateOperations.h"
#include "mardune/ShapeEditor.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplModel.h"

IModelObjectPtr PartObjectOfBody(const IBodyPtr& body) {
  return mardune::SheetPartOf(body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr());
}

// Reads the body's own object without the SheetPartOf step of PartObjectOfBody, so a piece split
// off by an unstitch reports its own kind, not the plate's.
std::wstring KindOfBody(const IBodyPtr& body) {
  const IUserParametersPtr record(body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr());
  return record ? record->GetGUID() : std::wstring();
}

bool BodyIsOfKind(const IBodyPtr& body, std::initializer_list<const wchar_t*> kinds) {
  const std::wstring kind = KindOfBody(body);
  if (kind.empty()) return false;
  for (const wchar_t* known : kinds)
    if (wcscasecmp(kind.c_str(), known) == 0) return true;
  return false;
}

IAPIObjectPtr ParametersOf(const IAPIObjectPtr& object) {
  IModelObjectPtr model(object);
  if (IBodyPtr body{model}) model = ZelkorAppl::GetObjByBody(body);
  const IUserObject3DPtr user(model);
  // An object that leads to no user object comes back as it was passed, so callers must still test
  // the interface they cast it to.
  return user ? user->GetParameterObject() : object;
}

ISpcSynchronizeParamPtr RecordSpcSettingsOfKind(const IAPIObjectPtr& object,
                                                std::initializer_list<const wchar_t*> kinds) {
  const IUserParametersPtr record = GetParameterRecord(object);
  const std::wstring kind = record ? record->GetGUID() : std::wstring();
  for (const wchar_t* each : kinds)
    if (wcscasecmp(kind.c_str(), each) == 0) return mardune::SpcSettingsOfRecord(record);
  return {};
}
