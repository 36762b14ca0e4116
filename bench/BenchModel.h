#pragma once
// A model of catalogue profiles in the host program's session, with the
// plug-in loaded as the host program loads it: what the benchmarks of the
// commands and exports work on.
#include <dlfcn.h>

#include <exception>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "BenchSections.h"
#include "core/Ferrolan.h"
#include "mardune/MetalStructParam.h"
#include "mardune/SectionCatalogue.h"
#include "mardune/ZelkorApplModel.h"
#include "session.h"

namespace bench {

// An output stream that keeps nothing: the session's printing stays out of
// the times.
class NullStream : public std::ostream {
public:
  NullStream() : std::ostream(&m_buffer) {}

private:
  struct Discard : std::streambuf {
    int overflow(int c) override { return c; }
  } m_buffer;
};

// The path of the plug-in library this program is linked with.
inline std::string PluginPath() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&LoadZelkorLibrary), &info) || !info.dli_fname)
    throw std::runtime_error("the plug-in library cannot be found");
  return info.dli_fname;
}

// A session with the plug-in loaded and a new 3D part, and straight
// profiles of one catalogue I-beam added to the part's model tree (each
// built by the plug-in's builder, as opening a document builds them): the
// catalogue's first I-beam, or the one named.
class ProfileModel {
public:
  explicit ProfileModel(const SectionRecord* section = nullptr) : m_session(m_out, m_out), m_section(section) {
    m_session.LoadPlugin(PluginPath());
    m_session.RunLine("new part");
  }

  zkhost::Session& Session() { return m_session; }
  const std::vector<IUserObject3DPtr>& Profiles() const { return m_profiles; }

  // Adds profiles until there are n, each `length` long, side by side.
  void Grow(std::size_t n, double length = 1000.0) {
    const auto beams = CatalogueSections({SectionShape::IBeam});
    if (!m_section && beams.empty()) throw std::runtime_error("the catalogue has no I-beams");
    const auto packed = mardune::PackSection(m_section ? *m_section : *beams.front());
    const IPartPtr part = m_session.Active3D()->GetWorkPart();
    while (m_profiles.size() < n) {
      IUserObject3DPtr object = part->CreateUserObject(mardune::kMetalStructKind, 996);
      const IUserParametersPtr record = object->CloneParameters();
      const IMetalStructObject3DParamPtr params(mardune::MakeMetalStructParamView(record));
      params->SetAssortmentType(at_Tarsa);
      params->GetTarsaParam()->SetPackedParams(packed);
      params->SetBuildingType(msb_Points);
      const double y = 500.0 * static_cast<double>(m_profiles.size());
      params->SetPoint(true, MbCartPoint3D(0, y, 0));
      params->SetPoint(false, MbCartPoint3D(length, y, 0));
      object->SetParameters(record);
      object->SetName(L"P" + std::to_wstring(m_profiles.size() + 1));
      part->AddObject(object);
      if (!ZelkorAppl::GetBodyObj(IModelObjectPtr(object))) throw std::runtime_error("a profile made no body");
      m_profiles.push_back(object);
    }
  }

private:
  NullStream m_out;
  zkhost::Session m_session;
  const SectionRecord* m_section;
  std::vector<IUserObject3DPtr> m_profiles;
};

// Runs the session lines in turn; the first that fails stops them, its
// line and reason kept in failure (when failure holds none yet).
inline void RunLines(zkhost::Session& session, const std::vector<std::string>& lines, std::string& failure) {
  for (const std::string& line : lines) {
    try {
      session.RunLine(line);
    } catch (const std::exception& error) {
      if (failure.empty()) failure = line + ": " + error.what();
      return;
    }
  }
}

}  // namespace bench
