#include "mardune/SolutionLibrary.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>

#include <unistd.h>
#include <zip.h>

#include "mardune/Converters.h"
#include "zkapi/file_writing.h"
#include "zkapi/files.h"
#include "zkapi/host.h"
#include "zkapi/leftovers.h"

namespace fs = std::filesystem;

namespace ZelkorAppl {
namespace {

// The files of zkUniqueFileName: the prefix, the process number, "_" and a
// count.
constexpr const char* kUniqueFilePrefix = "zk_document_";

// A library file larger than this is not opened.
constexpr std::uintmax_t kMaxLibraryBytes = std::uintmax_t{1} << 30;

bool Fail(std::wstring* error, const std::wstring& why) {
  if (error) *error = why;
  return false;
}

std::wstring ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::wstring text = zkhost::FromUtf8(zip_error_strerror(&error));
  zip_error_fini(&error);
  return text;
}

std::wstring ArchiveErrorText(zip_t* archive) { return zkhost::FromUtf8(zip_error_strerror(zip_get_error(archive))); }

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// Opens a library after checking it is a regular file of bounded size and a
// consistent zip archive; empty with the reason otherwise.
Archive OpenLibrary(const std::wstring& library, bool write, std::wstring* error) {
  // The archive is written beside the file it replaces: a link is followed
  // to its file, as for every file the program writes.
  std::string refused;
  const std::string path = write ? zkapi::WriteTarget(zkhost::ToUtf8(library), refused) : zkhost::ToUtf8(library);
  if (path.empty()) {
    Fail(error, L"the library " + library + L" cannot be written: " + zkhost::FromUtf8(refused));
    return {};
  }
  if (const std::string why = zkapi::CheckOutsideFile(path, kMaxLibraryBytes); !why.empty()) {
    Fail(error, L"the library " + library + L" cannot be read: " + zkhost::FromUtf8(why));
    return {};
  }
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CHECKCONS | (write ? 0 : ZIP_RDONLY), &code);
  if (!archive) {
    Fail(error, L"the library " + library + L" is damaged or no library: " + ZipErrorText(code));
    return {};
  }
  if (static_cast<std::uint64_t>(zip_get_num_entries(archive, 0)) > kMaxLibraryEntries) {
    Fail(error, L"the library " + library + L" holds more entries than a library may");
    zip_discard(archive);
    return {};
  }
  return Archive(archive);
}

// Writes the changes: the archive is written whole beside the library and
// then takes its place. The archive is closed either way.
bool CommitLibrary(Archive archive, const std::wstring& library, std::wstring* error) {
  if (zip_close(archive.get()) == 0) {
    archive.release();
    return true;
  }
  return Fail(error, L"the library " + library + L" cannot be written: " + ArchiveErrorText(archive.get()));
}

LibraryEntry MakeEntry(zip_t* archive, zip_uint64_t index) {
  LibraryEntry entry;
  const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
  entry.path = name ? zkhost::FromUtf8(name) : std::wstring();
  const std::size_t slash = entry.path.rfind(L'/');
  entry.section = slash == std::wstring::npos ? std::wstring() : entry.path.substr(0, slash);
  entry.fileName = slash == std::wstring::npos ? entry.path : entry.path.substr(slash + 1);
  zip_uint32_t length = 0;
  if (const char* comment = zip_file_get_comment(archive, index, &length, ZIP_FL_ENC_GUESS))
    entry.description = zkhost::FromUtf8(std::string(comment, length));
  return entry;
}

// The index of an entry named by its full name or its file name.
std::optional<zip_uint64_t> FindEntry(zip_t* archive, const std::wstring& entry) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const LibraryEntry found = MakeEntry(archive, static_cast<zip_uint64_t>(i));
    if (found.path == entry) return static_cast<zip_uint64_t>(i);
  }
  for (zip_int64_t i = 0; i < count; ++i) {
    if (MakeEntry(archive, static_cast<zip_uint64_t>(i)).fileName == entry) return static_cast<zip_uint64_t>(i);
  }
  return std::nullopt;
}

// The whole content of an entry, its size bounded and its checksum verified.
std::optional<std::string> ReadEntry(zip_t* archive, zip_uint64_t index, const std::wstring& name,
                                     std::wstring* error) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    Fail(error, L"the entry " + name + L" cannot be read: " + ArchiveErrorText(archive));
    return std::nullopt;
  }
  if (stat.size > kMaxLibraryEntryBytes) {
    Fail(error, L"the entry " + name + L" is larger than an entry may be");
    return std::nullopt;
  }
  zip_file_t* file = zip_fopen_index(archive, index, 0);
  if (!file) {
    Fail(error, L"the entry " + name + L" cannot be read: " + ArchiveErrorText(archive));
    return std::nullopt;
  }
  std::string content(static_cast<std::size_t>(stat.size), '\0');
  std::size_t done = 0;
  while (done < content.size()) {
    const zip_int64_t got = zip_fread(file, content.data() + done, content.size() - done);
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  // Reading on to the end makes the archive check the entry's checksum.
  char tail = 0;
  const zip_int64_t more = done == content.size() ? zip_fread(file, &tail, 1) : 0;
  zip_error_t* const fault = zip_file_get_error(file);
  const std::wstring size = std::to_wstring(content.size());
  const std::wstring why = zip_error_code_zip(fault) != ZIP_ER_OK ? zkhost::FromUtf8(zip_error_strerror(fault))
                           : done < content.size() ? L"it ends before its declared size of " + size + L" bytes"
                           : more > 0              ? L"it holds more than its declared size of " + size + L" bytes"
                                                   : L"it cannot be read to its end";
  zip_fclose(file);
  if (done < content.size() || more != 0) {
    Fail(error, L"the entry " + name + L" is damaged: " + why);
    return std::nullopt;
  }
  return content;
}

// A source for the archive owning a copy of the bytes.
zip_source_t* MakeSource(zip_t* archive, const std::string& bytes) {
  void* copy = std::malloc(bytes.empty() ? 1 : bytes.size());
  if (!copy) return nullptr;
  std::memcpy(copy, bytes.data(), bytes.size());
  zip_source_t* source = zip_source_buffer(archive, copy, bytes.size(), 1);
  if (!source) std::free(copy);
  return source;
}

bool ReadDocumentFile(const std::wstring& file, std::string& bytes, std::wstring* error) {
  std::string why;
  if (zkapi::ReadOutsideFile(zkhost::ToUtf8(file), kMaxLibraryEntryBytes, bytes, why)) return true;
  return Fail(error, L"the document " + file + L" cannot be read: " + zkhost::FromUtf8(why));
}

bool SetContent(zip_t* archive, zip_uint64_t index, const std::string& bytes, const std::wstring& name,
                std::wstring* error) {
  zip_source_t* source = MakeSource(archive, bytes);
  if (!source || zip_file_replace(archive, index, source, ZIP_FL_ENC_UTF_8) != 0) {
    if (source) zip_source_free(source);
    return Fail(error, L"the entry " + name + L" cannot be written: " + ArchiveErrorText(archive));
  }
  return true;
}

}  // namespace

bool CreateLibrary(const std::wstring& library, std::wstring* error, bool replace) {
  // An archive without entries is its end-of-directory record alone.
  static const char kEmptyArchive[22] = {'P', 'K', 5, 6};
  std::error_code ignored;
  if (!replace && fs::exists(fs::symlink_status(Converters::ToPath(library), ignored)))
    return Fail(error, L"the library " + library + L" exists already");
  const std::string why =
      zkapi::WriteFileWhole(zkhost::ToUtf8(library), std::string(kEmptyArchive, sizeof kEmptyArchive));
  return why.empty() || Fail(error, L"the library " + library + L" cannot be written: " + zkhost::FromUtf8(why));
}

bool ListLibrary(const std::wstring& library, std::vector<LibraryEntry>& entries, std::wstring* error) {
  Archive archive = OpenLibrary(library, false, error);
  if (!archive) return false;
  std::vector<LibraryEntry> found;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) found.push_back(MakeEntry(archive.get(), static_cast<zip_uint64_t>(i)));
  entries = std::move(found);
  return true;
}

bool AddFragmentToLibrary(const std::wstring& library, const std::wstring& file, const std::wstring& name,
                          const std::wstring& ext, const std::wstring& section, const std::wstring& description,
                          std::wstring* error) {
  if (name.empty() || name.find_first_of(L"/\\") != std::wstring::npos ||
      section.find_first_of(L"/\\") != std::wstring::npos)
    return Fail(error, L"the entry name \"" + name + L"\" cannot be used in a library");
  std::string bytes;
  if (!ReadDocumentFile(file, bytes, error)) return false;
  Archive archive = OpenLibrary(library, true, error);
  if (!archive) return false;
  const std::wstring path = (section.empty() ? std::wstring() : section + L"/") + name + L"." + ext;
  const std::string utf8 = zkhost::ToUtf8(path);
  if (zip_name_locate(archive.get(), utf8.c_str(), ZIP_FL_ENC_UTF_8) >= 0)
    return Fail(error, L"the library " + library + L" already holds " + path);
  zip_source_t* source = MakeSource(archive.get(), bytes);
  const zip_int64_t index = source ? zip_file_add(archive.get(), utf8.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
  if (index < 0) {
    if (source) zip_source_free(source);
    return Fail(error, L"the entry " + path + L" cannot be added: " + ArchiveErrorText(archive.get()));
  }
  const std::string comment = zkhost::ToUtf8(description);
  if (!comment.empty() && zip_file_set_comment(archive.get(), static_cast<zip_uint64_t>(index), comment.data(),
                                               static_cast<zip_uint16_t>(std::min<std::size_t>(comment.size(), 0xFFFF)),
                                               ZIP_FL_ENC_UTF_8) != 0)
    return Fail(error, L"the description of " + path + L" cannot be kept: " + ArchiveErrorText(archive.get()));
  return CommitLibrary(std::move(archive), library, error);
}

std::wstring ExtractFromLibrary(const std::wstring& library, const std::wstring& entry, const std::wstring& ext,
                                std::wstring* error) {
  Archive archive = OpenLibrary(library, false, error);
  if (!archive) return {};
  const std::optional<zip_uint64_t> index = FindEntry(archive.get(), entry);
  if (!index) {
    Fail(error, L"the library " + library + L" holds no entry " + entry);
    return {};
  }
  const std::optional<std::string> content = ReadEntry(archive.get(), *index, entry, error);
  if (!content) return {};
  const std::wstring target = zkUniqueFileName(ext);
  std::ofstream out(Converters::ToPath(target), std::ios::binary);
  out.write(content->data(), static_cast<std::streamsize>(content->size()));
  out.close();
  if (!out) {
    std::error_code ignored;
    fs::remove(Converters::ToPath(target), ignored);
    Fail(error, L"the entry " + entry + L" cannot be written to " + target);
    return {};
  }
  return target;
}

bool ReplaceLibraryEntry(const std::wstring& library, const std::wstring& entry, const std::wstring& file,
                         std::wstring* error) {
  std::string bytes;
  if (!ReadDocumentFile(file, bytes, error)) return false;
  Archive archive = OpenLibrary(library, true, error);
  if (!archive) return false;
  const std::optional<zip_uint64_t> index = FindEntry(archive.get(), entry);
  if (!index) return Fail(error, L"the library " + library + L" holds no entry " + entry);
  if (!SetContent(archive.get(), *index, bytes, entry, error)) return false;
  return CommitLibrary(std::move(archive), library, error);
}

IZelkorDocument3DPtr CreatePartDocument() {
  return IZelkorDocument3DPtr(zkapi::MakeObject<zkhost::HostDocument3D>(zkDocumentPart));
}

bool OpenPartDocument(const std::wstring& file, IZelkorDocument3DPtr& doc, std::wstring* error,
                      const std::wstring& shownAs) {
  zkapi::SmartPtr<zkhost::HostDocument> loaded;
  const zkhost::DocumentIOResult result =
      zkhost::LoadDocument(zkhost::ToUtf8(file), loaded, zkhost::ToUtf8(shownAs));
  if (!result.ok) return Fail(error, zkhost::FromUtf8(result.error));
  IZelkorDocument3DPtr opened(loaded);
  if (!opened || !opened->GetTopPart())
    return Fail(error, (shownAs.empty() ? file : shownAs) + L" holds no part document");
  doc = opened;
  return true;
}

bool SavePartDocument(const IZelkorDocument3DPtr& doc, const std::wstring& file, std::wstring* error) {
  auto* document = dynamic_cast<zkhost::HostDocument*>(doc.get());
  if (!document) return Fail(error, L"there is no document to save");
  const zkhost::DocumentIOResult result = zkhost::SaveDocument(*document, zkhost::ToUtf8(file), true);
  return result.ok || Fail(error, zkhost::FromUtf8(result.error));
}

std::wstring zkUniqueFileName(const std::wstring& ext) {
  static std::atomic<unsigned> counter{0};
  std::error_code error;
  const fs::path folder = fs::temp_directory_path(error);
  for (;;) {
    const fs::path candidate = folder / (kUniqueFilePrefix + std::to_string(::getpid()) + "_" +
                                         std::to_string(counter++) + "." + zkhost::ToUtf8(ext));
    if (!fs::exists(candidate, error)) return Converters::FromPath(candidate);
  }
}

void RemoveLeftUniqueFiles() {
  std::error_code error;
  const fs::path folder = fs::temp_directory_path(error);
  if (!error) zkapi::RemoveLeftovers(folder, {kUniqueFilePrefix, '_', false, false});
}

}  // namespace ZelkorAppl
