#pragma once
// A shared library the host opens for a plug-in at run time, and the
// functions it exports.
#include <functional>
#include <memory>
#include <string>

namespace zelkor {

class SharedLibrary {
public:
  // Called once the library is open.
  using LoadAction = std::function<void(SharedLibrary&)>;

  // Opens the library at the path (global: its symbols serve libraries
  // opened later). A library that cannot be opened leaves the object empty.
  SharedLibrary(const std::wstring& path, bool global, std::shared_ptr<LoadAction> onLoad);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool IsLoaded() const { return m_handle != nullptr; }
  // Why the library could not be opened; empty when it is open.
  const std::string& GetError() const { return m_error; }
  // The exported function of that name; null when the library is not open
  // or exports none (whether it is required is the caller's to tell).
  void* GetImpl(const std::string& name, bool required) const;

private:
  void* m_handle = nullptr;
  std::string m_error;
};

}  // namespace zelkor
