#pragma once
// The reader of hull-structure XML exports: every plate, stiffener,
// faceplate, cut-out and hole of the export becomes an import record. It
// touches no model object. The layout of the file is in docs/data.md, "Hull
// XML exports".
#include <string>
#include <vector>

#include "import/import_constants.h"

namespace hullxml {

// Reads the export held in 'text' (the bytes of the file at 'filePath', which
// the records keep) and adds its records to the two maps: objects by panel
// ObjId and (component type, CompId), cut-outs and holes by panel ObjId and
// CompId; a key already taken keeps its first record. A file that is not
// well-formed XML, declares an encoding that cannot be read (DeclaredEncoding.h),
// or whose numbers, identifiers or contours are malformed,
// adds nothing: the answer is false with the reason. Elements read but not
// imported (a straight stiffener whose trace has several segments) are named
// with the reason in notImported, when given; elements imported otherwise
// than the file says (a stiffener whose Inclination gives no direction across
// its trace) in notes.
bool ReadHullXml(const std::string& text, const std::wstring& filePath, ObjsData& objects, OperationsData& cuts,
                 std::wstring& error, std::vector<std::wstring>* notImported = nullptr,
                 std::vector<std::wstring>* notes = nullptr);

// The same for the file at 'filePath' (of any size, read as a file from
// outside the program).
bool ReadHullXmlFile(const std::wstring& filePath, ObjsData& objects, OperationsData& cuts, std::wstring& error,
                     std::vector<std::wstring>* notImported = nullptr, std::vector<std::wstring>* notes = nullptr);

}  // namespace hullxml
