#pragma once
// Exchange of solids with other programs: STEP (AP214) files with names and
// colours, and binary glTF (.glb) files of the solids' triangles.
//
// Files are written to a temporary file beside the target and moved into
// place only when complete: a failed export leaves no file and an older file
// of the same name untouched. Failures give false and, when 'error' is
// given, a message; no exception leaves these functions.
//
// A temporary file is named kExportTemporaryPrefix, the number of the process
// writing it, '_' and the target's file name; what an export that was killed
// left is for the caller to clear (zkapi::RemoveLeftovers) before the next.

#include <gemkern/MbSolid.h>
#include <gemkern/MbStepData.h>
#include <gemkern/SPtr.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char* kExportTemporaryPrefix = "zk_export_";

// A solid with the name and colour it carries in the file.
struct MbExportItem {
  SPtr<MbSolid> solid;
  std::string name;  // UTF-8
  std::uint8_t red = 200;
  std::uint8_t green = 200;
  std::uint8_t blue = 200;
};

// Lengths are written in millimetres. Texts (product names, the header's
// file name) outside ASCII are written in the exchange format's own
// encoding (\X2\...\X0\, \X4\...\X0\ beyond the basic plane); the header
// names the file (its name without folder) and the originating system.
// A caller that writes a temporary file to be renamed into place gives the
// name of the file it replaces as 'fileName' (empty: the name of path).
bool WriteStepFile(const std::filesystem::path& path, const std::vector<MbExportItem>& items,
                   std::string* error = nullptr, const std::string& originatingSystem = "gemkern",
                   const std::string& fileName = {});
// The text of a STEP file with every character outside ASCII (UTF-8 in the
// text given) written as the exchange format encodes it. Bytes that are no
// valid UTF-8 are taken one by one as Latin-1 characters.
std::string EncodeStepText(const std::string& text);
// The solids meshed with the step's sag; glTF's conventions apply in the
// file: metres, Y up (the model's Z becomes glTF's Y). Each solid is one
// mesh with one primitive (all its faces) and a material of its colour.
bool WriteGlbFile(const std::filesystem::path& path, const std::vector<MbExportItem>& items, const MbStepData& step,
                  std::string* error = nullptr);

// The three refuse a path whose name is no UTF-8 text (the kernel library
// reads file names as UTF-8), writing nothing.

// The top-level shapes of a STEP file that hold solids, with their names and
// colours (grey when the file gives none).
bool ReadStepFile(const std::filesystem::path& path, std::vector<MbExportItem>& items, std::string* error = nullptr);
