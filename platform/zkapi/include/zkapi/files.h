#pragma once
// Files that come from outside the program (documents, data files beside a
// plug-in, libraries the user names) are read only through these. Only a
// regular file is read (a link is followed to its file), never a folder, a
// device or a pipe, and never more than the reader's size limit, so a
// misplaced name cannot hang the program or make it allocate without bound.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zkapi {

// Why the file cannot be read ("no such file", "it is a folder, not a
// file", "it is larger than 64 MB", ...); empty when it names a regular file
// of at most maxBytes. For files a library opens itself (a database).
std::string CheckOutsideFile(const std::string& path, std::uintmax_t maxBytes);

// Reads the whole file into content. False, with the reason in error and
// content empty, when CheckOutsideFile refuses it or reading fails.
bool ReadOutsideFile(const std::string& path, std::uintmax_t maxBytes, std::string& content, std::string& error);

// The CRC-32 of bytes (the checksum of zip and PNG), to check data read back.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t length);

}  // namespace zkapi
