#include "zkapi/SharedLibrary.h"

#include <dlfcn.h>

#include "zkapi/host.h"

namespace zelkor {

SharedLibrary::SharedLibrary(const std::wstring& path, bool global, std::shared_ptr<LoadAction> onLoad) {
  m_handle = dlopen(zkhost::ToUtf8(path).c_str(), RTLD_NOW | (global ? RTLD_GLOBAL : RTLD_LOCAL));
  if (!m_handle) {
    const char* error = dlerror();
    m_error = error ? error : "cannot open the library";
    return;
  }
  if (onLoad && *onLoad)
    (*onLoad)(*this);
}

SharedLibrary::~SharedLibrary() {
  if (m_handle)
    dlclose(m_handle);
}

void* SharedLibrary::GetImpl(const std::string& name, bool) const {
  return m_handle ? dlsym(m_handle, name.c_str()) : nullptr;
}

}  // namespace zelkor
