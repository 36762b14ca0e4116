// The plug-in's configuration in a document: storing and loading the whole
// FerrolanConfig through the document's user-data storage "FerrolanCfg", and
// saving and opening a document that holds it. One item is one document.
//
// Floors: for store and load, the storage's own SetValue / GetValue of the
// same keys and values (what the configuration stores, captured once); for
// the round trip, writing and reading back the same bytes as a plain file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "core/Configuration.h"
#include "mardune/BaseConfig.h"
#include "mardune/ZelkorAppl.h"
#include "res/Ferrolan_res.h"
#include "zkapi/host.h"

namespace {

using zkapi::SmartPtr;
using zkhost::HostDocument;
using zkhost::HostDocument3D;

const wchar_t* const kStorageName = L"FerrolanCfg";

// The host for the length of one benchmark: the plug-in's library with the
// texts staged beside it, handed to the framework as the application.
class BenchHost {
public:
  BenchHost() {
    auto library = m_app->AddLibrary(L"Ferrolan", L"libFerrolan.so");
    const std::wstring texts = ZelkorAppl::JoinPath(ZelkorAppl::GetModuleDirectory(GetFerrolanResModule()),
                                                    L"Texts/Ferrolan.tsv");
    library->GetHostDictionary()->LoadFile(zkhost::ToUtf8(texts));
    ZelkorAppl::SetZelkor(*m_app);
  }
  ~BenchHost() { ZelkorAppl::ResetZelkor(); }
  BenchHost(const BenchHost&) = delete;
  BenchHost& operator=(const BenchHost&) = delete;

private:
  SmartPtr<zkhost::HostApplication> m_app = zkapi::MakeObject<zkhost::HostApplication>();
};

// A 3D document with the plug-in's configuration manager on it.
struct ConfiguredDocument {
  SmartPtr<HostDocument3D> document = zkapi::MakeObject<HostDocument3D>();
  std::shared_ptr<FerrolanConfig> config = std::make_shared<FerrolanConfig>();
  ConfigManager manager{config, IZelkorDocumentPtr(document.get()), kStorageName};

  SmartPtr<zkapi::IUserDataStorage> Storage() const { return document->GetUserDataStorage(kStorageName, false); }
};

// n documents, each holding a stored default configuration.
std::vector<std::unique_ptr<ConfiguredDocument>> StoredDocuments(std::int64_t n) {
  std::vector<std::unique_ptr<ConfiguredDocument>> documents;
  for (std::int64_t i = 0; i < n; ++i) {
    documents.push_back(std::make_unique<ConfiguredDocument>());
    documents.back()->manager.WriteConfig();
  }
  return documents;
}

using StoredEntries = std::vector<std::pair<std::wstring, zkapi::StorageValue>>;

// What a configuration put in a storage, in the order stored.
StoredEntries EntriesOf(const zkapi::IUserDataStorage& storage) {
  StoredEntries entries;
  for (const std::wstring& key : storage.GetKeys())
    entries.emplace_back(key, storage.GetValue(key).value());
  return entries;
}

// Stores (write) or loads every document's configuration; the floor sets
// or gets the same entries straight in the storage.
void BM_ConfigStorage(benchmark::State& state, bool write) {
  BenchHost host;
  const auto documents = StoredDocuments(state.range(0));
  const StoredEntries entries = EntriesOf(*documents.front()->Storage());
  bench::FloorComparison comparison(state, state.range(0));
  for (auto _ : state) {
    comparison.Iterate(
        [&] {
          for (const auto& document : documents) {
            if (write)
              document->manager.WriteConfig();
            else
              document->manager.ReadConfig();
          }
        },
        [&] {
          for (const auto& document : documents) {
            const auto storage = document->Storage();
            for (const auto& [key, value] : entries) {
              if (write)
                storage->SetValue(key, value);
              else
                benchmark::DoNotOptimize(storage->GetValue(key));
            }
          }
        });
  }
  comparison.Report();
  state.counters["keys"] = static_cast<double>(entries.size());
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The plain file round trip of the same bytes: written (to a temporary name,
// then renamed, as a document is) and read back.
bool PlainRoundTrip(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) return false;
  return ReadFile(path).size() == bytes.size();
}

// Saves a document, opens it again and loads the configuration from the
// opened one into config. Empty text on success.
std::string SaveAndOpen(HostDocument& document, const std::string& path,
                        const std::shared_ptr<FerrolanConfig>& config) {
  const auto saved = zkhost::SaveDocument(document, path);
  if (!saved.ok) return "save: " + saved.error;
  SmartPtr<HostDocument> opened;
  const auto loaded = zkhost::LoadDocument(path, opened);
  if (!loaded.ok) return "open: " + loaded.error;
  ConfigManager(config, IZelkorDocumentPtr(opened.get()), kStorageName).ReadConfig();
  return {};
}

// Whether the document saved at path opens with every key and value its
// configuration storage held.
bool StorageSurvives(const ConfiguredDocument& saved, const std::string& path) {
  SmartPtr<HostDocument> opened;
  if (!zkhost::LoadDocument(path, opened).ok) return false;
  const auto storage = opened->GetUserDataStorage(kStorageName, false);
  return storage && EntriesOf(*storage) == EntriesOf(*saved.Storage());
}

void BM_ConfigDocumentRoundTrip(benchmark::State& state) {
  BenchHost host;
  const bench::TempFolder folder("config");
  const auto documents = StoredDocuments(state.range(0));
  std::vector<std::string> paths, plainPaths;
  for (std::size_t i = 0; i < documents.size(); ++i) {
    paths.push_back((folder.Path() / ("document" + std::to_string(i) + ".zkd")).string());
    plainPaths.push_back((folder.Path() / ("plain" + std::to_string(i) + ".bin")).string());
  }
  const auto opened = std::make_shared<FerrolanConfig>();
  if (const std::string error = SaveAndOpen(*documents.front()->document, paths.front(), opened); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (!StorageSurvives(*documents.front(), paths.front())) {
    state.SkipWithError("the opened document does not hold the stored configuration");
    return;
  }
  const std::string bytes = ReadFile(paths.front());

  bench::FloorComparison comparison(state, state.range(0));
  std::string error;
  bool plainOk = true;
  for (auto _ : state) {
    comparison.Iterate(
        [&] {
          for (std::size_t i = 0; i < documents.size() && error.empty(); ++i)
            error = SaveAndOpen(*documents[i]->document, paths[i], opened);
        },
        [&] {
          for (const std::string& path : plainPaths) plainOk = PlainRoundTrip(path, bytes) && plainOk;
        });
    if (!error.empty() || !plainOk) {
      state.SkipWithError(error.empty() ? "the plain file round trip failed" : error.c_str());
      break;
    }
  }
  comparison.Report();
  state.counters["file_kB"] = static_cast<double>(bytes.size()) / 1024.0;
}

BENCHMARK_CAPTURE(BM_ConfigStorage, store, true)->Arg(1)->Arg(16)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ConfigStorage, load, false)->Arg(1)->Arg(16)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConfigDocumentRoundTrip)->Arg(1)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
