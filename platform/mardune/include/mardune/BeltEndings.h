#pragma once
// Belt ending files: the shape of a belt's end as an outline whose points
// are expressions of the ending's typesize variables, with named typesizes.
// The format is described in docs/data.md ("Belt endings").
#include <optional>
#include <string>
#include <vector>

#include "gemkern/MbCartPoint.h"
#include "mardune/ConfigStorage.h"

// One named typesize of an ending.
struct BeltEndingSize {
  std::wstring name;
  VariableMap values;
};

struct BeltEndingFile {
  std::wstring name;                    // what the ending is called
  std::vector<std::wstring> variables;  // the variables a typesize gives, in file order
  std::vector<BeltEndingSize> sizes;    // at least one
  std::wstring zone;                    // length of the belt's end the outline replaces
  // The outline's points (x along the belt from its end, y across it from
  // its middle line), as expressions.
  std::vector<std::pair<std::wstring, std::wstring>> outline;
};

// The outline of an ending for given values: the zone length and the points.
struct BeltEndingOutline {
  double zone = 0.0;
  std::vector<MbCartPoint> points;
};

namespace BeltEndings {

// Extension of ending files.
inline constexpr const wchar_t* kExtension = L".ending";
// Largest ending file read.
inline constexpr std::size_t kMaxFileBytes = 64 * 1024;

// Reads an ending from its text; nullopt with a reason ("line 4: ...").
std::optional<BeltEndingFile> Parse(const std::string& text, std::wstring& error);
// Reads an ending file (a regular file of at most kMaxFileBytes); the text
// it holds comes back in text. The reason names the file
// ("PATH: line 4: ...", "PATH: no such file").
std::optional<BeltEndingFile> ReadFile(const std::wstring& path, std::string& text, std::wstring& error);
// The ending files of a folder (full paths, by name); empty for a missing
// folder.
std::vector<std::wstring> ListFiles(const std::wstring& folder);

// The value of an expression: numbers, the variables of the map, + - * /,
// parentheses and the functions sin, cos, tan (degrees) and sqrt.
std::optional<double> Evaluate(const std::wstring& expression, const VariableMap& variables, std::wstring& error);

// The typesize that fits a belt of that width: the one whose value "W" is
// nearest to it (the first typesize when none gives "W").
const BeltEndingSize& AutoSize(const BeltEndingFile& file, double width);

// The outline for the values (the typesize's, with W the belt's width and T
// its thickness): nullopt with a reason when an expression cannot be worked
// out, the zone is not above zero, a point leaves the zone or the belt's
// width, or the outline encloses no area.
std::optional<BeltEndingOutline> Outline(const BeltEndingFile& file, const VariableMap& values, std::wstring& error);

}  // namespace BeltEndings
