#include "core/SectionCache.h"

#include <cmath>
#include <variant>

#include "mardune/ObjectProperties.h"
#include "mardune/ProcessHelpers.h"

namespace {
constexpr const wchar_t* kStorage = L"FerrolanCfg";
constexpr const wchar_t* kSectionKey = L"CashedPropParams";
constexpr const wchar_t* kThicknessKey = L"CashedPropThickParams";
constexpr const wchar_t* kSizesStorage = L"CashedTyposizes";
}  // namespace

SheetSectionCache::~SheetSectionCache() {
  if (!m_document)
    return;
  Undo3DHelper undo(m_document, true);
  ZelkorAppl::DeleteObjectFromStorage(m_document, kStorage, kSectionKey);
  ZelkorAppl::DeleteObjectFromStorage(m_document, kStorage, kThicknessKey);
}

void SheetSectionCache::Store(const std::vector<std::uint8_t>& packed) {
  if (!m_document)
    return;
  Undo3DHelper undo(m_document, true);
  ZelkorAppl::WriteObjectToStorage(packed, m_document, kStorage, kSectionKey);
  m_stored = true;
}

std::optional<std::vector<std::uint8_t>> SheetSectionCache::Section() const {
  if (!m_document || !m_stored)
    return std::nullopt;
  const auto stored = ZelkorAppl::ReadObjectFromStorage(m_document, kStorage, kSectionKey);
  if (!stored)
    return std::nullopt;
  return ZelkorAppl::GetSafeBufferValueFromStorageValue(stored);
}

std::optional<double> SheetSectionCache::Thickness() const {
  if (!m_document)
    return std::nullopt;
  const auto stored = ZelkorAppl::ReadObjectFromStorage(m_document, kStorage, kThicknessKey);
  const double* value = stored ? std::get_if<double>(&*stored) : nullptr;
  if (!value || !(*value > 0.0) || !std::isfinite(*value))
    return std::nullopt;
  return *value;
}

SheetSizesCache::~SheetSizesCache() {
  if (!m_document)
    return;
  Undo3DHelper undo(m_document, true);
  if (const IUserDataStoragePtr storage = m_document->GetUserDataStorage(kSizesStorage, false))
    for (const std::wstring& key : storage->GetKeys())
      storage->RemoveValue(key);
}

void SheetSizesCache::Store(VariableMap sizes) {
  if (!m_document)
    return;
  Undo3DHelper undo(m_document, true);
  if (const IUserDataStoragePtr storage = m_document->GetUserDataStorage(kSizesStorage, true)) {
    ConfigStorage::ReadWriteVariableMap(L"", storage, true, sizes);
    m_stored = true;
  }
}

VariableMap SheetSizesCache::Sizes() const {
  VariableMap sizes;
  if (m_document)
    ConfigStorage::ReadWriteVariableMap(L"", m_document->GetUserDataStorage(kSizesStorage, false), false, sizes);
  return sizes;
}
