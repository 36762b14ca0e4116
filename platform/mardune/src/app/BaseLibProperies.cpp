/*
 * Keeps what a library's property object works on, with the first object selected at its creation,
 * and counts its own references.
 */
#include "mardune/BaseLibProperies.h"

#include <cstring>

BaseLibProperies::BaseLibProperies(const std::wstring& libName, void* resModule, IZelkorDocument3DPtr document,
                                   bool readOnly)
    : m_libName(libName), m_resModule(resModule), m_document(std::move(document)), m_readOnly(readOnly) {
  if (auto selection = m_document ? m_document->GetSelectionManager() : ISelectionManagerPtr()) {
    const auto selected = selection->GetSelected();
    // Later changes of the selection do not reach this member.
    if (!selected.empty()) m_selected = selected.front();
  }
}

BaseLibProperies::~BaseLibProperies() = default;

long BaseLibProperies::AddRef() { return ++m_refs; }

long BaseLibProperies::Release() {
  // The count is copied first, as the member no longer exists after the delete.
  const long left = --m_refs;
  if (left == 0) delete this;
  return left;
}

long BaseLibProperies::QueryInterface(const char* iid, void** object) {
  if (!object) return zkapi::E_NOINTERFACE_RESULT;
  *object = nullptr;
  if (!iid || std::strcmp(iid, zkapi::IID_ILibraryPropertiesObject) != 0) return zkapi::E_NOINTERFACE_RESULT;
  *object = static_cast<zkapi::ILibraryPropertiesObject*>(this);
  // The caller receives a reference of its own and must give it back with Release().
  AddRef();
  return zkapi::S_OK_RESULT;
}
