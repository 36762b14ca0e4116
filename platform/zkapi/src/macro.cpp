#include "zkapi/macro.h"

#include "zkapi/host_model.h"

namespace zkapi {
namespace {

constexpr const wchar_t* kUserParamsKey = L"userParams";
constexpr const wchar_t* kLibraryFileKey = L"libraryFile";
constexpr const wchar_t* kLibraryNameKey = L"libraryName";
constexpr const wchar_t* kAssociationsKey = L"associations";
constexpr const wchar_t* kObjectsKey = L"objects";
constexpr const wchar_t* kSetting1Key = L"setting1";
constexpr const wchar_t* kSetting2Key = L"setting2";
// More association positions than this are refused.
constexpr std::uint32_t kMaxAssociations = 4096;

template <class T>
T Stored(const IUserParameters& record, const wchar_t* key, T fallback) {
  const auto value = record.GetParam(key);
  if (const T* held = value ? std::get_if<T>(&*value) : nullptr) return *held;
  return fallback;
}

// The parameter object of a macro: a view over its record.
class MacroView : public IMacroObject3D, public ILibraryParameters, public RefCounted {
public:
  explicit MacroView(SmartPtr<IUserParameters> record) : m_record(std::move(record)) {}

  std::wstring GetApiTypeName() const override { return L"MacroObject3D"; }

  void SetUserParams(const std::vector<std::uint8_t>& bytes) override { m_record->SetParam(kUserParamsKey, bytes); }
  std::vector<std::uint8_t> GetUserParams() const override {
    return Stored(*m_record, kUserParamsKey, std::vector<std::uint8_t>());
  }
  void SetLibraryFileName(const std::wstring& name) override { m_record->SetParam(kLibraryFileKey, name); }
  std::wstring GetLibraryFileName() const override { return Stored(*m_record, kLibraryFileKey, std::wstring()); }
  void SetLibraryName(const std::wstring& name) override { m_record->SetParam(kLibraryNameKey, name); }
  std::wstring GetLibraryName() const override { return Stored(*m_record, kLibraryNameKey, std::wstring()); }
  void SetEditCommand(int command) override { m_record->SetTypeNumber(command); }
  int GetEditCommand() const override { return m_record->GetTypeNumber(); }

  void SetAssociationObject(std::uint32_t index, const ObjectRef& object) override {
    if (index >= kMaxAssociations) return;
    auto refs = Stored(*m_record, kAssociationsKey, std::vector<ObjectRef>());
    if (refs.size() <= index) refs.resize(index + 1);
    refs[index] = object;
    m_record->SetParam(kAssociationsKey, refs);
  }
  ObjectRef GetAssociationObject(std::uint32_t index) const override {
    const auto refs = Stored(*m_record, kAssociationsKey, std::vector<ObjectRef>());
    return index < refs.size() ? refs[index] : ObjectRef();
  }
  void SetObjects(const std::vector<ObjectRef>& objects) override { m_record->SetParam(kObjectsKey, objects); }
  std::vector<ObjectRef> GetObjects() const override {
    return Stored(*m_record, kObjectsKey, std::vector<ObjectRef>());
  }
  void SetSetting(int number, bool value) override {
    if (number == 1 || number == 2) m_record->SetParam(number == 1 ? kSetting1Key : kSetting2Key, value);
  }
  bool GetSetting(int number) const override {
    return (number == 1 || number == 2) && Stored(*m_record, number == 1 ? kSetting1Key : kSetting2Key, false);
  }

private:
  SmartPtr<IUserParameters> m_record;
};

const bool registered = [] {
  zkhost::RegisterParameterView(kMacroObjectKind, [](const SmartPtr<IUserParameters>& record) {
    return record ? SmartPtr<IAPIObject>(MakeObject<MacroView>(record)) : SmartPtr<IAPIObject>();
  });
  return true;
}();

}  // namespace

std::vector<ObjectRef> MacroAssociations(const IUserParameters& record) {
  if (!zkhost::SameGuid(record.GetGUID(), kMacroObjectKind)) return {};
  std::vector<ObjectRef> made = Stored(record, kAssociationsKey, std::vector<ObjectRef>());
  std::erase_if(made, [](const ObjectRef& ref) { return ref.object == 0; });
  return made;
}

}  // namespace zkapi
