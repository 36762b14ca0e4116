#pragma once
// Fragments: parametric closed contours of openings (a puncture's hole, a
// slot in a plate) kept in a fragment folder, each with the values of its
// variables per typesize of the profiles it serves, and beside each a
// description file telling which variables matter and which profiles the
// fragment is for. Formats in docs/data.md ("Fragments").
//
// Fragment file (UTF-8 XML, extension ".zfr"):
//   <Fragment designation="...">
//     <Variable name="b" value="50"/>        every variable with its default
//     <Table columns="b t">                  values per typesize (optional)
//       <Row typesize="50x50x5">50 5</Row>
//     </Table>
//     <Contour>                              outer boundary first, then holes
//       <Point x="-b/2" y="-b/2" r="0"/>     coordinates and corner radius as
//     </Contour>                             expressions of the variables
//     <Circle x="0" y="0" r="d/2"/>
//   </Fragment>
//
// Description file (beside the fragment, the fragment's file name with its
// extension replaced by ".xml"): a root element of any name with the
// attributes "path", "type" (the standard name of the profiles the fragment
// is for) and "refProfileType" (their catalogue profile code), and "param"
// children mapping a table column ("varFrwName") to the name it is stored
// under ("attrName").
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gemkern/MbRegion.h"
#include "gemkern/SPtr.h"

namespace mardune {

using VariableMap = std::map<std::wstring, double>;

struct FragmentShape {
  enum Kind { Contour, Circle } kind = Contour;
  // A contour's corners (x, y, r) or a circle's centre and radius, as
  // expressions.
  std::vector<std::vector<std::wstring>> corners;
};

struct Fragment {
  std::wstring designation;
  std::vector<std::pair<std::wstring, double>> variables;  // name, default value
  std::vector<std::wstring> columns;                        // of the table
  std::vector<std::pair<std::wstring, std::vector<double>>> rows;  // typesize, a value per column
  std::vector<FragmentShape> shapes;
};

// Limits of what a fragment file may hold.
inline constexpr std::size_t kMaxFragmentBytes = 4u << 20;
inline constexpr std::size_t kMaxFragmentRows = 10000;
inline constexpr std::size_t kMaxFragmentVariables = 256;

// Reads a fragment file; nullopt with the reason for a file that cannot be
// read or is no valid fragment (every expression is checked against the
// variables, and the contour must come out at the default values).
std::optional<Fragment> ReadFragmentFile(const std::wstring& path, std::wstring* error = nullptr);
std::optional<Fragment> ParseFragment(const std::string& utf8, std::wstring* error = nullptr);
// Writes a fragment (a parametrised copy); false with the reason.
bool WriteFragmentFile(const std::wstring& path, const Fragment& fragment, std::wstring* error = nullptr);

// The value of an expression of numbers and variables (+ - * / and
// parentheses, sqrt, sin, cos, tan of degrees); nullopt with the reason for
// a malformed one, an unknown name or a result that is not finite.
std::optional<double> EvaluateExpression(const std::wstring& text, const VariableMap& values,
                                         std::wstring* error = nullptr);
// The values of the fragment's variables: the defaults, replaced by the
// given values of the same names.
VariableMap FragmentValues(const Fragment& fragment, const VariableMap& given);
// The fragment's region at the values; empty with the reason when the
// contours make no correct region.
SPtr<MbRegion> FragmentRegion(const Fragment& fragment, const VariableMap& values, std::wstring* error = nullptr);

struct FragmentDescription {
  std::wstring path;
  std::optional<std::wstring> type;            // absent: no "type" attribute
  std::optional<std::wstring> refProfileType;  // absent: no "refProfileType" attribute
  std::vector<std::pair<std::wstring, std::wstring>> params;  // column -> stored name, first wins
};

// The description file of a fragment: the extension of the file-name part
// replaced by ".xml" (appended when the file name has none).
std::wstring FragmentDescriptionFile(const std::wstring& fragment);
// Reads a description file; nullopt with the reason when it cannot be read
// or is not well-formed.
std::optional<FragmentDescription> ReadFragmentDescription(const std::wstring& path, std::wstring* error = nullptr);

}  // namespace mardune
