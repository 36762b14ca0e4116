/*
 * Composes a file name from the name, designation, thickness and material as the chosen type asks,
 * then replaces the characters that cannot stand in it.
 */
#include "mardune/FileNameCreator.h"

#include <initializer_list>

namespace {

std::wstring Join(std::initializer_list<const std::wstring*> parts) {
  std::wstring joined;
  for (const std::wstring* part : parts) {
    // An empty part brings no separator, so "", "A", "B" give "A_B".
    if (part->empty()) continue;
    if (!joined.empty()) joined += L'_';
    joined += *part;
  }
  return joined;
}

// Rejects path separators too, so "A/B" becomes the single name "A_B" and no folder.
bool FitsFileName(wchar_t c) {
  return c >= L' ' && c != 0x7F && std::wstring_view(L"\\/:*?\"<>|").find(c) == std::wstring_view::npos;
}

}  // namespace

void ZelkorFileNameCreator::CalcFileName() {
  switch (m_type) {
    case fnt_manual:
      // A name already given is kept; the object's name only fills an empty one.
      if (m_fileName.empty()) m_fileName = m_name;
      break;
    case fnt_designation:
      m_fileName = m_visualDesignation;
      break;
    case fnt_name:
      m_fileName = m_name;
      break;
    case fnt_designation_name:
      m_fileName = Join({&m_visualDesignation, &m_name});
      break;
    case fnt_thick_material_name:
      m_fileName = Join({&m_thickness, &m_material, &m_name});
      break;
    case fnt_name_designation:
    default:
      m_fileName = Join({&m_name, &m_visualDesignation});
      break;
  }
  for (wchar_t& c : m_fileName) {
    if (!FitsFileName(c)) c = L'_';
  }
}
