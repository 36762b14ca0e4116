#pragma once
// Counts the builds of each object while it lives, by wrapping the builders
// of the kinds it is given; the builders are put back at its end.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "zkapi/builders.h"
#include "zkapi/host.h"

namespace test_support {

class BuildCounter {
public:
  explicit BuildCounter(std::vector<std::wstring> kinds) {
    for (std::wstring& kind : kinds) {
      zkapi::ObjectBuilder inner = zkapi::FindObjectBuilder(kind);
      zkapi::RegisterObjectBuilder(kind, [this, inner](zkapi::IBuildContext& context) {
        ++m_builds[zkapi::SmartPtr<zkhost::HostUserObject>(context.GetObject())->GetId()];
        return inner(context);
      });
      m_inner.emplace_back(std::move(kind), std::move(inner));
    }
  }
  ~BuildCounter() {
    for (const auto& [kind, inner] : m_inner) zkapi::RegisterObjectBuilder(kind, inner);
  }
  BuildCounter(const BuildCounter&) = delete;
  BuildCounter& operator=(const BuildCounter&) = delete;
  // The builds since the last call, by object number.
  std::map<std::uint32_t, int> Take() { return std::exchange(m_builds, {}); }

private:
  std::vector<std::pair<std::wstring, zkapi::ObjectBuilder>> m_inner;
  std::map<std::uint32_t, int> m_builds;
};

}  // namespace test_support
