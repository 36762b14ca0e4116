#pragma once
// The name of a topological or model item: a sequence of simple names, the
// first of which (the main name) identifies the object the item belongs to.

#include <cstdint>
#include <utility>
#include <vector>

using SimpleName = std::uint32_t;

class MbName {
public:
  MbName() = default;
  explicit MbName(SimpleName mainName) : m_names{mainName} {}
  explicit MbName(std::vector<SimpleName> names) : m_names(std::move(names)) {}

  bool IsEmpty() const { return m_names.empty(); }
  std::size_t Count() const { return m_names.size(); }
  const std::vector<SimpleName>& GetNames() const { return m_names; }
  SimpleName GetName(std::size_t i) const { return i < m_names.size() ? m_names[i] : 0; }

  // 0 for an empty name.
  SimpleName GetMainName() const { return m_names.empty() ? 0 : m_names.front(); }
  void SetMainName(SimpleName name) {
    if (m_names.empty())
      m_names.push_back(name);
    else
      m_names.front() = name;
  }
  void Add(SimpleName name) { m_names.push_back(name); }
  void Clear() { m_names.clear(); }

  bool operator==(const MbName&) const = default;
  // Lexicographic order of the simple names.
  auto operator<=>(const MbName&) const = default;

private:
  std::vector<SimpleName> m_names;
};
