#include "DSTV/ed_NCConverter.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "DSTV/NCFileWriter.h"
#include "DSTV/NCPartReader.h"
#include "core/Configuration.h"
#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "mardune/MetalStructParam.h"
#include "mardune/PropertyLibrary.h"
#include "mardune/ShapeMng.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplModel.h"
#include "res/Ferrolan_res.h"

namespace DSTV {

namespace {

constexpr int kRefusedPartText = 30272;     // framework text: the part cannot be exported
constexpr int kFileNotWrittenText = 13755;  // "NC file not written: %ls"

IModelObjectPtr OwnerOf(const IBodyPtr& body) { return body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr(); }

IAPIObjectPtr ParamsOf(const IBodyPtr& body) {
  const IUserObject3DPtr object(OwnerOf(body));
  return object ? object->GetParameterObject() : IAPIObjectPtr();
}

// The folder of the active document's file; empty without one.
std::wstring ActiveDocumentFolder() {
  const IZelkorDocumentPtr document = ZelkorAppl::GetActiveZelkorDocument();
  if (!document || document->GetPathName().empty()) return {};
  return std::filesystem::path(document->GetPathName()).parent_path().wstring();
}

}  // namespace

NCEditor::NCEditor(std::shared_ptr<ShapeMng> owner) : m_fileFolder(ActiveDocumentFolder()), m_owner(std::move(owner)) {
  const auto config = m_owner ? std::dynamic_pointer_cast<FerrolanConfig>(m_owner->GetWorkConfig()) : nullptr;
  if (!config) return;
  m_propLib = config->m_dstvLibName;
  const auto properties = ZelkorAppl::GetPropertiesListFromLib(m_propLib.GetFullFileName());
  for (const ZelkorAppl::LibraryProperty& property : properties) {
    m_markingSettings.props.push_back({property.name, property.id, false, property.type});
  }
}

bool NCEditor::IsGoodAssociationObject(const IBodyPtr& body) const {
  const IUserParametersPtr record(OwnerOf(body));
  if (!record) return false;
  const std::wstring kind = record->GetGUID();
  if (IsPlateKind(kind)) return true;
  if (ZelkorAppl::CompareNoCase(kind, METALSTRUCT_GUID) != 0) return false;
  const IMetalStructObject3DParamPtr profile(ParamsOf(body));
  const SPtr<MbCurve3D> path = profile ? profile->GetPathCurve() : SPtr<MbCurve3D>();
  return path && path->IsStraight();
}

AssortmentType NCEditor::GetAssortmentType(const IBodyPtr& body) { return GetProfileAssortmentType(ParamsOf(body)); }

bool NCEditor::AddRemoveNewObject(const IBodyPtr& body) {
  if (!body) return false;
  const auto listed = std::find_if(m_profiles.begin(), m_profiles.end(),
                                   [&](const IBodyPtr& other) { return zkapi::SameObject(other, body); });
  if (listed != m_profiles.end()) {
    RemoveProfileByIndex(static_cast<std::size_t>(listed - m_profiles.begin()));
    return true;
  }
  if (GetAssortmentType(body) != at_Tarsa) {
    ZelkorAppl::ShowBalloon(LoadStr(kRefusedPartText), zkMessageWarning);
    return false;
  }
  m_profiles.push_back(body);
  m_fileNames.emplace_back();
  UpdateFileNameByIndex(m_profiles.size() - 1);
  return false;
}

void NCEditor::UpdateFileNameByIndex(std::size_t index) {
  if (index >= m_profiles.size() || index >= m_fileNames.size()) return;
  const IBodyPtr& body = m_profiles[index];
  const IModelObjectPtr owner = OwnerOf(body);
  std::wstring name = owner ? owner->GetName() : std::wstring();
  ZelkorAppl::RemoveSpecSymbols(name);
  std::erase_if(name, [](wchar_t c) { return c == L'/' || c == L'\\'; });
  ZelkorFileNameCreator creator;
  creator.m_type = m_fileNameType;
  creator.m_visualDesignation = body->GetName();
  creator.m_name = name;
  creator.CalcFileName();
  m_fileNames[index] = creator.m_fileName + L".nc";
}

void NCEditor::RemoveProfileByIndex(std::size_t index) {
  if (index >= m_profiles.size()) return;
  m_profiles.erase(m_profiles.begin() + static_cast<std::ptrdiff_t>(index));
  if (index < m_fileNames.size()) m_fileNames.erase(m_fileNames.begin() + static_cast<std::ptrdiff_t>(index));
}

void NCEditor::ResetObjects() {
  m_profiles.clear();
  m_fileNames.clear();
}

std::vector<std::wstring> NCEditor::GetMarkPropsStringList() const {
  std::vector<std::wstring> names;
  for (const MarkingProp& prop : m_markingSettings.props) names.push_back(prop.propName);
  return names;
}

void NCEditor::MovePropDown(std::size_t index) {
  auto& props = m_markingSettings.props;
  if (index + 1 < props.size()) std::swap(props[index], props[index + 1]);
}

void NCEditor::MovePropUp(std::size_t index) {
  auto& props = m_markingSettings.props;
  if (index > 0 && index < props.size()) std::swap(props[index], props[index - 1]);
}

ConvertResult NCEditor::Convert() {
  ConvertResult result;
  if (!m_profiles.empty() && m_profiles.size() == m_fileNames.size()) {
    void* resModule = m_owner ? m_owner->GetResModule() : nullptr;
    std::set<std::wstring> taken;  // a later part of the batch must not overwrite an earlier one's file
    for (std::size_t i = 0; i < m_profiles.size(); ++i) {
      DSTV_Data data;
      const PartReader reader(m_profiles[i], m_propLib.GetFileName(), resModule);
      reader.ReadNCData(data);
      reader.ReadSTData(data.st, m_stFullName == zkTwinSwitcherPos1);
      reader.ReadMarkingData(m_markingSettings, data.si);
      const NCWriter writer(m_fileFolder, m_fileNames[i]);
      if (taken.insert(m_fileNames[i]).second && writer.Write(data)) {
        ++result.written;
      } else {
        result.failed.push_back(writer.GetFileName());
        ZelkorAppl::ShowBalloon(ZelkorAppl::FormatText(LoadStr(kFileNotWrittenText), {writer.GetFileName()}),
                                zkMessageWarning);
      }
    }
  }
  ZelkorAppl::ShowBalloon(
      ZelkorAppl::FormatText(LoadStr(IDS_DSTV_BATCH_CONVERT_MES), {static_cast<long long>(result.written)}),
      zkMessageInformation);
  return result;
}

IBodyPtr NCEditor::GetProfile(std::size_t index) const {
  return index < m_profiles.size() ? m_profiles[index] : IBodyPtr();
}

std::wstring NCEditor::GetFileName(std::size_t index) const {
  return index < m_fileNames.size() ? m_fileNames[index] : std::wstring();
}

bool NCEditor::IsValidFileName(const std::wstring& name) {
  return !name.empty() && name.find_first_of(L"\\/:*?\"<>|") == std::wstring::npos;
}

bool NCEditor::SetFileName(std::size_t index, const std::wstring& name) {
  if (index >= m_fileNames.size() || !IsValidFileName(name)) return false;
  m_fileNames[index] = name;
  return true;
}

void NCEditor::SetMarkPropUsed(std::size_t index, bool used) {
  if (index < m_markingSettings.props.size()) m_markingSettings.props[index].used = used;
}

}  // namespace DSTV
