#pragma once
// The plug-in loaded into the host model with an active 3D part, an IFC
// import editor of its document, the authored IFC files and a scratch folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "IFC/IFCLoader.h"
#include "mardune/Converters.h"
#include "plugin_host.h"

namespace ifc_test {

inline std::wstring Fixture(const std::string& name) {
  return Converters::FromUtf8((test_paths::TestData() / "ifc" / name).string());
}

inline std::string ReadFile(const std::wstring& path) {
  std::ifstream in(Converters::ToUtf8(path), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class IfcFixture : public test_support::PluginHostFixture {
protected:
  void SetUp() override {
    PluginHostFixture::SetUp();
    m_folder = std::filesystem::temp_directory_path() / ("ifc_import_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
  }
  void TearDown() override {
    m_loader.reset();
    m_manager.reset();
    std::filesystem::remove_all(m_folder);
    PluginHostFixture::TearDown();
  }
  // A new editor of the document (the one before is dropped).
  IFCLoader& Loader() {
    m_loader.reset();
    if (!m_manager)
      m_manager = Manager();
    m_loader = std::make_unique<IFCLoader>(m_manager, false);
    return *m_loader;
  }
  // A file of the scratch folder with that content; its path.
  std::string Scratch(const std::string& name, const std::string& content) const {
    const std::filesystem::path path = m_folder / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  std::shared_ptr<ShapeMng> m_manager;
  std::unique_ptr<IFCLoader> m_loader;
  std::filesystem::path m_folder;
};

}  // namespace ifc_test
