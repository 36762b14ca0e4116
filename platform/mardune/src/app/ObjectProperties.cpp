#include "mardune/ObjectProperties.h"
#include "mardune/ObjectIndexes.h"
#include "KindSupport.h"
#include "MetalStructRecord.h"
#include "mardune/BodyAttributes.h"
#include "mardune/InsulationParam.h"
#include "mardune/ProfileBuilder.h"
#include "mardune/ZelkorAppl.h"
#include "zkapi/host.h"
#include "zkapi/opening.h"
#include "zkapi/specification.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace ZelkorAppl {

namespace {

// The record of the object that made a body, and the key of a property.
IUserParametersPtr OwnerRecord(const IBodyPtr& body) {
  return body ? IUserParametersPtr(body->GetFeature()) : nullptr;
}

std::wstring PropertyKey(const IBodyPtr& body, std::int64_t id, const std::wstring& library) {
  const std::wstring& owner = id == kMarkingPropertyId ? std::wstring() : library;
  return L"property|" + owner + L"|" + std::to_wstring(id) + L"|" + std::to_wstring(body->GetResultNumber());
}

template <class T>
T ValueAs(const zkapi::PropertyValue& value) {
  const T* typed = std::get_if<T>(&value);
  return typed ? *typed : T();
}

std::wstring SpcObjectKey(const IBodyPtr& body) {
  return L"createSpcObject|" + std::to_wstring(body->GetResultNumber());
}

// A name without its index (":" and up to nine digits at the end) and that
// index (0 without one).
std::pair<std::wstring, unsigned int> SplitIndex(const std::wstring& name) {
  const std::size_t colon = name.rfind(L':');
  if (colon == std::wstring::npos || colon + 1 == name.size() || name.size() - colon - 1 > 9 ||
      !std::all_of(name.begin() + static_cast<long>(colon) + 1, name.end(), [](wchar_t c) { return std::iswdigit(c); }))
    return {name, 0};
  return {name.substr(0, colon), static_cast<unsigned int>(std::stoul(name.substr(colon + 1)))};
}

IUserParametersPtr ObjectRecord(const IModelObjectPtr& object) {
  return object ? IUserParametersPtr(object->GetFeature()) : nullptr;
}

}  // namespace

zkapi::PropertyValue GetPropertyValue(const IBodyPtr& body, bool, std::int64_t id, const std::wstring& library, void*,
                                      void*) {
  const IUserParametersPtr record = OwnerRecord(body);
  const std::optional<zkapi::ParamValue> stored = record ? record->GetParam(PropertyKey(body, id, library)) : std::nullopt;
  if (!stored)
    return {};
  return std::visit(
      [](const auto& v) -> zkapi::PropertyValue {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, double> || std::is_same_v<T, bool> ||
                      std::is_same_v<T, std::wstring> || std::is_same_v<T, std::vector<std::uint8_t>>)
          return v;
        else
          return {};
      },
      *stored);
}

bool SetPropertyValue(const IBodyPtr& body, const zkapi::PropertyValue& value, bool, std::int64_t id,
                      const std::wstring& library, void*, void*) {
  const IUserParametersPtr record = OwnerRecord(body);
  if (!record)
    return false;
  const std::wstring key = PropertyKey(body, id, library);
  std::visit(
      [&](const auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
          record->RemoveParam(key);
        else
          record->SetParam(key, v);
      },
      value);
  return true;
}

std::wstring GetSafeStringValueFromPropertyValue(const zkapi::PropertyValue& value) {
  return ValueAs<std::wstring>(value);
}
std::int32_t GetSafeIntValueFromPropertyValue(const zkapi::PropertyValue& value) {
  return ValueAs<std::int32_t>(value);
}
bool GetSafeBoolValueFromPropertyValue(const zkapi::PropertyValue& value) { return ValueAs<bool>(value); }
double GetSafeDoubleValueFromPropertyValue(const zkapi::PropertyValue& value) { return ValueAs<double>(value); }

void SetMassInertiaParams(const IModelObjectPtr& object, bool, double density, double, const std::wstring& material,
                          bool) {
  const IUserParametersPtr record = ObjectRecord(object);
  if (!record)
    return;
  const auto density0 = record->GetParam(kMassDensityKey), material0 = record->GetParam(kMassMaterialKey);
  if (IsMassDensity(density))
    record->SetParam(kMassDensityKey, density);
  record->SetParam(kMassMaterialKey, material);
  // Given once the object is built, after its rows followed the build: the
  // rows take the steel grade (a key a position is grouped by) and the mass
  // now.
  if (record->GetParam(kMassDensityKey) != density0 || record->GetParam(kMassMaterialKey) != material0)
    zkapi::RefreshSpecificationObjectsOf(object);
}

namespace {

constexpr int kDamagedDensityText = 31523;  // the key, its value, the bounds and the density used

// A mass density no material has (a hand-edited document's 1e300, 0, -1 or
// 7.85e-6, or no number at all: a text, a list, a flag) would give the object
// an absurd mass or none: the density of its section takes its place. A whole
// number (8) is a number.
std::optional<std::wstring> MendMassDensity(IUserParameters& record) {
  const std::optional<zkapi::ParamValue> value = record.GetParam(kMassDensityKey);
  if (!value)
    return std::nullopt;
  if (const std::optional<double> density = mardune::msrecord::NumberOf(*value); density && IsMassDensity(*density))
    return std::nullopt;
  // An insulation is weighed by its own material (InsulationKinds).
  if (mardune::IsInsulationKind(record.GetGUID()))
    return std::nullopt;
  const double used = mardune::SectionDensityOfRecord(record);
  record.SetParam(kMassDensityKey, used);
  return FormatText(LoadMarduneStr(kDamagedDensityText),
                    {std::wstring(kMassDensityKey), mardune::TypedValueText(*value),
                     zkhost::FormatParamValue(kMinMassDensity), zkhost::FormatParamValue(kMaxMassDensity),
                     zkhost::FormatParamValue(used)});
}

const bool kMassDensityChecked = (zkapi::AddOpenedObjectCheck(MendMassDensity), true);

constexpr int kDamagedWholeNumberText = 31524;  // the key, its value, the limits and the value used
constexpr int kDamagedFlagText = 31525;         // the key, its value and the value used
constexpr int kNotANumberUsedText = 18831;      // the key, its value and the value used

// The checks of a kind's records: those of another kind pass.
void AddKindCheck(const wchar_t* kind, std::function<std::optional<std::wstring>(IUserParameters&)> check) {
  zkapi::AddOpenedObjectCheck([kind, check = std::move(check)](IUserParameters& record) {
    return wcscasecmp(record.GetGUID().c_str(), kind) == 0 ? check(record) : std::nullopt;
  });
}

}  // namespace

void CheckWholeNumberOnOpening(const wchar_t* kind, const wchar_t* key, std::int32_t minimum, std::int32_t maximum,
                               std::int32_t fallback) {
  AddKindCheck(kind, [=](IUserParameters& record) -> std::optional<std::wstring> {
    const std::optional<zkapi::ParamValue> value = record.GetParam(key);
    const std::int32_t* number = value ? std::get_if<std::int32_t>(&*value) : nullptr;
    if (!number || (*number >= minimum && *number <= maximum))
      return std::nullopt;
    record.SetParam(key, fallback);
    return FormatText(LoadMarduneStr(kDamagedWholeNumberText),
                      {std::wstring(key), zkhost::FormatParamValue(*value), std::to_wstring(minimum),
                       std::to_wstring(maximum), std::to_wstring(fallback)});
  });
}

void CheckNumberOnOpening(const wchar_t* kind, const wchar_t* key, double minimum, double maximum,
                          double (*used)(double found)) {
  AddKindCheck(kind, [=](IUserParameters& record) -> std::optional<std::wstring> {
    const std::optional<zkapi::ParamValue> value = record.GetParam(key);
    if (!value)
      return std::nullopt;
    // A whole number is a number; a text or a list is none, read as 0.
    const std::optional<double> number = mardune::msrecord::NumberOf(*value);
    if (number && *number >= minimum && *number <= maximum)
      return std::nullopt;
    const double instead = used(number.value_or(0.0));
    record.SetParam(key, instead);
    if (!number)
      return FormatText(LoadMarduneStr(kNotANumberUsedText),
                        {std::wstring(key), mardune::TypedValueText(*value), zkhost::FormatParamValue(instead)});
    return FormatText(LoadMarduneStr(kDamagedWholeNumberText),
                      {std::wstring(key), zkhost::FormatParamValue(*value), zkhost::FormatParamValue(minimum),
                       zkhost::FormatParamValue(maximum), zkhost::FormatParamValue(instead)});
  });
}

void CheckFlagOnOpening(const wchar_t* kind, const wchar_t* key, bool fallback) {
  AddKindCheck(kind, [=](IUserParameters& record) -> std::optional<std::wstring> {
    const std::optional<zkapi::ParamValue> value = record.GetParam(key);
    if (!value || std::holds_alternative<bool>(*value))
      return std::nullopt;
    record.SetParam(key, fallback);
    return FormatText(LoadMarduneStr(kDamagedFlagText),
                      {std::wstring(key), zkhost::FormatParamValue(*value), std::wstring(fallback ? L"true" : L"false")});
  });
}

void SetObjectTarsaLocation(const IModelObjectPtr& object, const std::wstring& location, bool) {
  if (const IUserParametersPtr record = ObjectRecord(object))
    record->SetParam(kTarsaLocationKey, location);
}

namespace {

std::wstring BodyKey(const wchar_t* name, const IBodyPtr& body) {
  return std::wstring(name) + L"|" + std::to_wstring(body->GetResultNumber());
}

void SetBodyText(const IBodyPtr& body, const wchar_t* name, const std::wstring& text) {
  if (const IUserParametersPtr record = OwnerRecord(body))
    record->SetParam(BodyKey(name, body), text);
}

std::wstring GetBodyText(const IBodyPtr& body, const wchar_t* name) {
  const IUserParametersPtr record = OwnerRecord(body);
  const std::optional<zkapi::ParamValue> value = record ? record->GetParam(BodyKey(name, body)) : std::nullopt;
  const std::wstring* text = value ? std::get_if<std::wstring>(&*value) : nullptr;
  return text ? *text : std::wstring();
}

}  // namespace

void SetBodyPartLibID(const IBodyPtr& body, const std::wstring& id, bool) { SetBodyText(body, L"partLibID", id); }
std::wstring GetBodyPartLibID(const IBodyPtr& body) { return GetBodyText(body, L"partLibID"); }
void SetBodyTarsaLocation(const IBodyPtr& body, const std::wstring& location, bool) {
  SetBodyText(body, kTarsaLocationKey, location);
}
std::wstring GetBodyTarsaLocation(const IBodyPtr& body) { return GetBodyText(body, kTarsaLocationKey); }

void SetBodyCreateSpcObject(const IBodyPtr& body, bool create) {
  if (const IUserParametersPtr record = OwnerRecord(body))
    record->SetParam(SpcObjectKey(body), create);
}

bool GetBodyCreateSpcObject(const IBodyPtr& body) {
  const IUserParametersPtr record = OwnerRecord(body);
  const std::optional<zkapi::ParamValue> value = record ? record->GetParam(SpcObjectKey(body)) : std::nullopt;
  const bool* create = value ? std::get_if<bool>(&*value) : nullptr;
  return create ? *create : true;
}

namespace {
std::wstring AttributeKey(const IBodyPtr& body, const std::wstring& name) {
  return L"attribute|" + name + L"|" + std::to_wstring(body->GetResultNumber());
}
}  // namespace

void SetStrAttrToBody(const IBodyPtr& body, const std::wstring& name, const std::wstring& value) {
  if (const IUserParametersPtr record = OwnerRecord(body))
    record->SetParam(AttributeKey(body, name), value);
}

bool GetStrAttrFromBody(const IBodyPtr& body, const std::wstring& name, std::wstring& value) {
  const IUserParametersPtr record = OwnerRecord(body);
  const std::optional<zkapi::ParamValue> stored = record ? record->GetParam(AttributeKey(body, name)) : std::nullopt;
  const std::wstring* text = stored ? std::get_if<std::wstring>(&*stored) : nullptr;
  if (text) value = *text;
  return text != nullptr;
}

std::wstring NameWithoutIndex(const std::wstring& name) { return SplitIndex(name).first; }

std::wstring IndexName(const std::wstring& name, unsigned int index, bool replace) {
  return (replace ? SplitIndex(name).first : name) + L":" + std::to_wstring(index);
}

namespace {

using IndexKey = std::pair<zkObj3dTypeEnum, std::wstring>;

// What an object was counted as: its type and name without the index, and
// the index.
struct CountedName {
  IndexKey key;
  unsigned int index = 0;
};

// What NextEntityIndex has read of the last part it was asked about: the
// objects of its tree read so far, held so that none can become another
// object at the same address, and the indexes each object type and name
// carries (with how many objects carry each). Each object is counted once,
// under the name it was read with or GiveIndexedName gave it. A tree that
// only grew since is read from where it was left; any other change (an
// object removed, or put back by undo as a new one) reads it again.
struct EntityIndexes {
  const zkapi::IPart* part = nullptr;
  std::vector<zkapi::SmartPtr<zkhost::HostUserObject>> seen;
  std::map<IndexKey, std::map<unsigned int, unsigned int>> carried;
  std::map<const zkhost::HostUserObject*, CountedName> counted;

  bool GrewFrom(const zkapi::IPart& now, const std::vector<zkapi::SmartPtr<zkhost::HostUserObject>>& objects) const {
    return &now == part && seen.size() <= objects.size() &&
           std::equal(seen.begin(), seen.end(), objects.begin(),
                      [](const auto& a, const auto& b) { return a.get() == b.get(); });
  }
  void Note(const zkhost::HostUserObject* object, const CountedName& name) {
    Forget(object);
    ++carried[name.key][name.index];
    counted[object] = name;
  }
  void Forget(const zkhost::HostUserObject* object) {
    const auto found = counted.find(object);
    if (found == counted.end())
      return;
    auto& indexes = carried[found->second.key];
    if (--indexes[found->second.index] == 0)
      indexes.erase(found->second.index);
    counted.erase(found);
  }
  unsigned int Largest(const IndexKey& key) const {
    const auto found = carried.find(key);
    return found == carried.end() || found->second.empty() ? 0 : found->second.rbegin()->first;
  }
};

CountedName Counted(zkObj3dTypeEnum type, const std::wstring& name) {
  const auto [base, index] = SplitIndex(name);
  return {{type, base}, index};
}

// The indexes of the part's objects, read up to date.
EntityIndexes& IndexesOf(const zkapi::IPart& part, const zkhost::HostPart& host) {
  static EntityIndexes known;
  // The host part's own list, read in place: a large tree is not copied for
  // the few objects added since the last call.
  const std::vector<zkapi::SmartPtr<zkhost::HostUserObject>>& objects = host.Objects();
  if (!known.GrewFrom(part, objects)) {
    known = EntityIndexes();
    known.part = &part;
  }
  for (std::size_t i = known.seen.size(); i < objects.size(); ++i) {
    known.seen.push_back(objects[i]);
    if (objects[i])
      known.Note(objects[i].get(), Counted(objects[i]->GetObjectType(), objects[i]->GetName()));
  }
  return known;
}

}  // namespace

unsigned int NextEntityIndex(const IPartPtr& part, zkObj3dTypeEnum type, const std::wstring& name) {
  const zkapi::SmartPtr<zkhost::HostPart> host{part};
  if (!host)
    return 1;
  return IndexesOf(*part, *host).Largest({type, SplitIndex(name).first}) + 1;
}

void GiveIndexedName(const IModelObjectPtr& object) {
  const IPartPtr part = object ? object->GetPart() : IPartPtr();
  const zkapi::SmartPtr<zkhost::HostPart> host{part};
  const auto* self = dynamic_cast<const zkhost::HostUserObject*>(object.get());
  if (!host || !self)
    return;
  EntityIndexes& known = IndexesOf(*part, *host);
  // The name is taken whole: a colon it holds (a standard's year) is no index.
  const IndexKey key{object->GetObjectType(), object->GetName()};
  const auto was = known.counted.find(self);
  const bool inTree = was != known.counted.end();
  unsigned int index = inTree && was->second.key == key ? was->second.index : 0;  // the same name keeps its index
  if (index == 0) {
    known.Forget(self);
    index = known.Largest(key) + 1;
  }
  object->SetName(IndexName(key.second, index, false));
  if (inTree)
    known.Note(self, {key, index});
}

void SetIndexedName(const IModelObjectPtr& object, unsigned int index) {
  if (!object)
    return;
  object->SetName(IndexName(object->GetName(), index, true));
  const IPartPtr part = object->GetPart();
  const zkapi::SmartPtr<zkhost::HostPart> host{part};
  const auto* self = dynamic_cast<const zkhost::HostUserObject*>(object.get());
  if (!host || !self)
    return;
  EntityIndexes& known = IndexesOf(*part, *host);
  if (known.counted.count(self) > 0)
    known.Note(self, Counted(object->GetObjectType(), object->GetName()));
}

bool NameTakenByAnother(const IModelObjectPtr& object) {
  const IPartPtr part = object ? object->GetPart() : IPartPtr();
  const zkapi::SmartPtr<zkhost::HostPart> host{part};
  if (!host)
    return false;
  const std::wstring name = object->GetName();
  const zkObj3dTypeEnum type = object->GetObjectType();
  const auto* self = dynamic_cast<const zkhost::HostUserObject*>(object.get());
  const std::vector<zkapi::SmartPtr<zkhost::HostUserObject>>& objects = host->Objects();
  return std::any_of(objects.begin(), objects.end(), [&](const zkapi::SmartPtr<zkhost::HostUserObject>& other) {
    return other && other.get() != self && other->GetObjectType() == type && other->GetName() == name;
  });
}

void WriteObjectToStorage(const zkapi::StorageValue& value, const IZelkorDocument3DPtr& doc,
                          const std::wstring& storage, const std::wstring& key) {
  if (const IUserDataStoragePtr store = doc ? doc->GetUserDataStorage(storage, true) : nullptr)
    store->SetValue(key, value);
}

std::optional<zkapi::StorageValue> ReadObjectFromStorage(const IZelkorDocument3DPtr& doc, const std::wstring& storage,
                                                         const std::wstring& key) {
  const IUserDataStoragePtr store = doc ? doc->GetUserDataStorage(storage, false) : nullptr;
  return store ? store->GetValue(key) : std::nullopt;
}

bool DeleteObjectFromStorage(const IZelkorDocument3DPtr& doc, const std::wstring& storage, const std::wstring& key) {
  const IUserDataStoragePtr store = doc ? doc->GetUserDataStorage(storage, false) : nullptr;
  return store && store->RemoveValue(key);
}

std::vector<std::uint8_t> GetSafeBufferValueFromStorageValue(const std::optional<zkapi::StorageValue>& value) {
  if (!value)
    return {};
  const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&*value);
  return bytes ? *bytes : std::vector<std::uint8_t>();
}

}  // namespace ZelkorAppl
