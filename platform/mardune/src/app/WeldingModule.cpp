/*
 * Records the welding property descriptions in the storage of a part's document and joins seams
 * into one group object in their part. Both tasks report failure by their result, false or an
 * empty pointer.
 */
#include "mardune/WeldingModule.h"

#include <string>

#include "zkapi/host.h"
#include "zkapi/seams.h"

namespace {

constexpr const wchar_t* kDescriptionsStorage = L"WeldingProperties";

// The welding properties of a seam: the leg of the weld, in mm.
struct WeldingProperty {
  const wchar_t* name;
  zkPropertyTypeEnum type;
};
constexpr WeldingProperty kProperties[] = {{L"Leg", zkPropertyTypeDouble}};

// Only a zkhost::HostPart leads to a document; an empty part or one of another class gives null,
// which the callers test.
zkhost::HostDocument3D* DocumentOf(const IPartPtr& part) {
  const auto* host = dynamic_cast<const zkhost::HostPart*>(part.get());
  return host ? host->Document() : nullptr;
}

}  // namespace

bool WeldingModule::AddDescriptionOfProperties(const IPartPtr& part) {
  zkhost::HostDocument3D* document = DocumentOf(part);
  const IUserDataStoragePtr storage = document ? document->GetUserDataStorage(kDescriptionsStorage, true) : nullptr;
  if (!storage) return false;
  // Names already stored are left alone, so the call can be repeated. What is stored is the number
  // of the property's type, not the size of a weld.
  for (const WeldingProperty& property : kProperties)
    if (!storage->GetValue(property.name)) storage->SetValue(property.name, static_cast<std::int32_t>(property.type));
  return true;
}

bool WeldingModule::HasDescriptionOfProperties(const IPartPtr& part) const {
  zkhost::HostDocument3D* document = DocumentOf(part);
  return document && document->GetUserDataStorage(kDescriptionsStorage, false);
}

IModelObjectPtr WeldingModule::MakeGroupsSeams(const std::vector<IZelkorAPIObjectPtr>& seams) {
  std::vector<IModelObjectPtr> members;
  // Objects that are not seams are passed over; the first real seam decides which part receives
  // the group. With no seam at all, nothing is created.
  for (const IZelkorAPIObjectPtr& object : seams)
    if (const IModelObjectPtr seam{object}; zkapi::IsSeamObject(seam)) members.push_back(seam);
  const IPartPtr part = members.empty() ? IPartPtr() : members.front()->GetPart();
  if (!part) return {};
  const IUserObject3DPtr group = zkapi::CreateSeamGroup(*part, members);
  if (!group || !part->AddObject(group)) return {};
  return IModelObjectPtr(group);
}
