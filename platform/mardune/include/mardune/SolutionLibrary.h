#pragma once
// The library of saved part documents (the standard-solution library): one
// zip archive whose entries are "<section>/<name>.<ext>" (or "<name>.<ext>"
// without a section), each holding one saved part document, with the
// entry's description as the zip comment of the entry. Format in
// docs/data.md ("Standard-solution library").
//
// Every change goes through a copy of the archive that replaces it only when
// the whole archive was written: a refused or failed change leaves the
// library as it was. A library that is truncated, damaged or no zip archive
// is refused with the reason, and nothing of it is taken.
#include <cstdint>
#include <string>
#include <vector>

#include "zkapi/zkapi.h"

namespace ZelkorAppl {

struct LibraryEntry {
  std::wstring path;         // the entry's full name in the archive
  std::wstring section;      // the folder part, empty without one
  std::wstring fileName;     // "<name>.<ext>"
  std::wstring description;
};

// Limits of what a library may hold.
inline constexpr std::uint64_t kMaxLibraryEntryBytes = 64u << 20;
inline constexpr std::uint64_t kMaxLibraryEntries = 100000;

// Makes a new, empty library; false with the reason when something is at
// that path already (it is left as it is; with replace, a file there is
// replaced as a save replaces one) or the file cannot be written.
bool CreateLibrary(const std::wstring& library, std::wstring* error = nullptr, bool replace = false);

// The entries of a library in archive order; false with the reason when the
// file cannot be read or is no sound library.
bool ListLibrary(const std::wstring& library, std::vector<LibraryEntry>& entries, std::wstring* error = nullptr);

// Adds a document file as the entry "<section>/<name>.<ext>" with a
// description. Refused with the reason, the archive unchanged, when the
// library does not exist or is not sound, the file cannot be read, the name
// is empty or holds a folder separator, or the archive holds that entry.
bool AddFragmentToLibrary(const std::wstring& library, const std::wstring& file, const std::wstring& name,
                          const std::wstring& ext, const std::wstring& section, const std::wstring& description,
                          std::wstring* error = nullptr);

// Copies an entry, named by its full name or by its file name (the first
// entry of that file name), out of the library into a new file of its own
// (zkUniqueFileName) and gives its path; empty with the reason when the
// library or the entry cannot be read whole (a damaged entry, one above the
// size limit). The caller removes the file (zkRemoveUniqueFile).
std::wstring ExtractFromLibrary(const std::wstring& library, const std::wstring& entry, const std::wstring& ext,
                                std::wstring* error = nullptr);

// Gives an entry (named as for ExtractFromLibrary) the content of a file,
// keeping its name, section and description; false with the reason, the
// archive unchanged, when either cannot be read or the entry is missing.
bool ReplaceLibraryEntry(const std::wstring& library, const std::wstring& entry, const std::wstring& file,
                         std::wstring* error = nullptr);

// A new part document of its own, not shown and not among the host's open
// documents, to be filled and saved as a library entry.
IZelkorDocument3DPtr CreatePartDocument();
// Opens a saved part document (the host's own document file) without
// showing it; false with the reason, doc untouched, when it cannot be read.
// The reason names the file as shownAs when given (a copy taken out of a
// library is named as its entry), else by its path.
bool OpenPartDocument(const std::wstring& file, IZelkorDocument3DPtr& doc, std::wstring* error = nullptr,
                      const std::wstring& shownAs = {});
// Saves a part document to a file with the picture of its bodies (which the
// panels that show the entry show); false with the reason.
bool SavePartDocument(const IZelkorDocument3DPtr& doc, const std::wstring& file, std::wstring* error = nullptr);

// A path in the temporary folder that no file has, ending in "." and the
// extension; each call gives another. The name carries the process number.
std::wstring zkUniqueFileName(const std::wstring& ext);
// Removes the files zkUniqueFileName named for processes that have ended (a
// program killed while it saved or applied a solution leaves its copy);
// those of running processes stay.
void RemoveLeftUniqueFiles();

}  // namespace ZelkorAppl
