// Belt ending files: reading, listing and working out an outline.
#include "mardune/BeltEndings.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <filesystem>
#include <sstream>

#include "mardune/Converters.h"
#include "zkapi/files.h"

namespace BeltEndings {

namespace {

// ReadLine checks the first three limits before it stores an item, so a file past one is refused
// with a reason and not cut short. The messages there spell out 100 and 1000 in words and have to
// change together with these numbers.
constexpr std::size_t kMaxVariables = 100;
constexpr std::size_t kMaxSizes = 1000;
constexpr std::size_t kMaxPoints = 1000;
// Bounds the recursion of ExpressionReader: 100 nested parentheses are still read, 101 are
// refused.
constexpr std::size_t kMaxDepth = 100;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// A recursive-descent reader of one expression.
class ExpressionReader {
public:
  ExpressionReader(const std::wstring& text, const VariableMap& variables) : m_text(text), m_variables(variables) {}

  // Meant for one call per reader, since m_pos is not set back. Sum stops at the first character
  // it cannot use, so whatever is left over is an error: "2 3" gives 2 and then fails on "3".
  std::optional<double> Read(std::wstring& error) {
    const std::optional<double> value = Sum(0);
    SkipSpaces();
    if (value && m_pos != m_text.size())
      m_error = L"unexpected \"" + m_text.substr(m_pos, 1) + L"\"";
    if (!m_error.empty()) {
      error = L"\"" + m_text + L"\": " + m_error;
      return std::nullopt;
    }
    // The value exists here: each path that yields none has gone through Fail, which leaves
    // m_error filled, and that case has returned above.
    if (!std::isfinite(*value)) {
      error = L"\"" + m_text + L"\": the value is not a finite number";
      return std::nullopt;
    }
    return value;
  }

private:
  void SkipSpaces() {
    while (m_pos < m_text.size() && std::iswspace(m_text[m_pos]))
      ++m_pos;
  }
  bool Take(wchar_t c) {
    SkipSpaces();
    if (m_pos < m_text.size() && m_text[m_pos] == c)
      return ++m_pos, true;
    return false;
  }
  std::optional<double> Fail(const std::wstring& text) {
    // The first failure is the innermost and names the real cause, so a later one must not replace
    // it.
    if (m_error.empty())
      m_error = text;
    return std::nullopt;
  }
  // Sum, Product, Unary and Primary call each other in order of binding, the loosest first.
  // Looping here, not recursing on the right, makes equal operators group from the left: "10-4-3"
  // goes 10, 6, 3. An operand that fails empties the value, which ends the loop.
  std::optional<double> Sum(std::size_t depth) {
    std::optional<double> value = Product(depth);
    while (value) {
      if (Take(L'+')) {
        const auto right = Product(depth);
        value = right ? std::optional<double>(*value + *right) : std::nullopt;
      } else if (Take(L'-')) {
        const auto right = Product(depth);
        value = right ? std::optional<double>(*value - *right) : std::nullopt;
      } else {
        break;
      }
    }
    return value;
  }
  std::optional<double> Product(std::size_t depth) {
    std::optional<double> value = Unary(depth);
    while (value) {
      if (Take(L'*')) {
        const auto right = Unary(depth);
        value = right ? std::optional<double>(*value * *right) : std::nullopt;
      } else if (Take(L'/')) {
        // The right operand is a Unary, so a sign may follow the operator, as in "6/-2". The
        // divisor is compared with exact zero; a tiny one goes through, and a result that
        // overflows is caught in Read.
        const auto right = Unary(depth);
        if (right && *right == 0.0)
          return Fail(L"division by zero");
        value = right ? std::optional<double>(*value / *right) : std::nullopt;
      } else {
        break;
      }
    }
    return value;
  }
  std::optional<double> Unary(std::size_t depth) {
    // Parentheses, function arguments and repeated signs all recurse through here with a greater
    // depth, so this one check keeps a long run of "(" or "-" from exhausting the stack.
    if (depth > kMaxDepth)
      return Fail(L"too deeply nested");
    if (Take(L'-')) {
      const auto value = Unary(depth + 1);
      return value ? std::optional<double>(-*value) : std::nullopt;
    }
    if (Take(L'+'))
      return Unary(depth + 1);
    return Primary(depth);
  }
  std::optional<double> Primary(std::size_t depth) {
    SkipSpaces();
    if (Take(L'(')) {
      const auto value = Sum(depth + 1);
      if (value && !Take(L')'))
        return Fail(L"a \")\" is missing");
      return value;
    }
    if (m_pos < m_text.size() && (std::iswdigit(m_text[m_pos]) || m_text[m_pos] == L'.'))
      return Number();
    if (m_pos < m_text.size() && (std::iswalpha(m_text[m_pos]) || m_text[m_pos] == L'_'))
      return Name(depth);
    return Fail(m_pos < m_text.size() ? L"unexpected \"" + m_text.substr(m_pos, 1) + L"\"" : L"a value is missing");
  }
  std::optional<double> Number() {
    const std::size_t start = m_pos;
    // Takes the whole run of digits and dots and then demands that all of it converts: "1.2.3" is
    // refused, not read as 1.2. Exponents are not part of a number; "1e3" stops after the 1 and
    // Read reports the "e".
    while (m_pos < m_text.size() && (std::iswdigit(m_text[m_pos]) || m_text[m_pos] == L'.'))
      ++m_pos;
    const std::wstring digits = m_text.substr(start, m_pos - start);
    std::wistringstream in(digits);
    // The decimal sign must be a point whatever locale the program runs in.
    in.imbue(std::locale::classic());
    double value = 0.0;
    if (!(in >> value) || !in.eof())
      return Fail(L"\"" + digits + L"\" is not a number");
    return value;
  }
  std::optional<double> Name(std::size_t depth) {
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && (std::iswalnum(m_text[m_pos]) || m_text[m_pos] == L'_'))
      ++m_pos;
    const std::wstring name = m_text.substr(start, m_pos - start);
    // A parenthesis after the name, even past spaces, makes it a function; without one it is
    // looked up as a variable, so a variable named "sin" does not clash with the function. Angles
    // are in degrees: sin(30) is 0.5.
    if (Take(L'(')) {
      const auto argument = Sum(depth + 1);
      if (argument && !Take(L')'))
        return Fail(L"a \")\" is missing");
      if (!argument)
        return std::nullopt;
      if (name == L"sin")
        return std::sin(*argument * kDegree);
      if (name == L"cos")
        return std::cos(*argument * kDegree);
      if (name == L"tan")
        return std::tan(*argument * kDegree);
      if (name == L"sqrt" && *argument >= 0.0)
        return std::sqrt(*argument);
      // Reached by an unknown function and also by "sqrt" of a negative argument, which the
      // condition above lets fall through.
      return Fail(name == L"sqrt" ? L"the root of a negative number" : L"no function \"" + name + L"\"");
    }
    const auto found = m_variables.find(name);
    if (found == m_variables.end())
      return Fail(L"no value of \"" + name + L"\"");
    return found->second;
  }

  // Both are references, so the text and the variables must outlive the reader. Evaluate keeps to
  // this by making the reader and reading within one expression.
  const std::wstring& m_text;
  const VariableMap& m_variables;
  std::size_t m_pos = 0;
  std::wstring m_error;
};

// Splitting at white space means an expression in the file cannot hold spaces: "point L-5 0" has
// three words and is read, "point L - 5 0" has five and is refused.
std::vector<std::wstring> Words(const std::wstring& line) {
  std::vector<std::wstring> words;
  std::wistringstream in(line);
  std::wstring word;
  while (in >> word)
    words.push_back(word);
  return words;
}

// The same characters as ExpressionReader::Name takes, so a name accepted here can be read back in
// an expression. The two must change together.
bool IsName(const std::wstring& word) {
  return !word.empty() && (std::iswalpha(word[0]) || word[0] == L'_') &&
         std::all_of(word.begin(), word.end(), [](wchar_t c) { return std::iswalnum(c) || c == L'_'; });
}

// "NAME=VALUE" of a typesize line.
bool ReadSizeValue(const std::wstring& word, VariableMap& values, std::wstring& error) {
  const std::size_t equal = word.find(L'=');
  const std::wstring name = equal == std::wstring::npos ? word : word.substr(0, equal);
  if (equal == std::wstring::npos || !IsName(name)) {
    error = L"\"" + word + L"\" is not NAME=VALUE";
    return false;
  }
  // No variables are given, so a value may be computed but not refer to another one: "B=2*50"
  // gives 100, "B=W/2" fails for want of W.
  const std::optional<double> value = Evaluate(word.substr(equal + 1), {}, error);
  if (!value)
    return false;
  if (!values.emplace(name, *value).second) {
    error = L"\"" + name + L"\" is given twice";
    return false;
  }
  return true;
}

// One line of the file into the ending; false with a reason.
bool ReadLine(const std::wstring& line, BeltEndingFile& file, std::wstring& error) {
  const std::vector<std::wstring> words = Words(line);
  if (words.empty() || words[0][0] == L'#')
    return true;
  const std::wstring& key = words[0];
  if (key == L"name") {
    // Taken from the line and not from the words, to keep the spaces inside the name as they were
    // typed.
    const std::size_t start = line.find(L"name") + 4;
    const std::size_t first = line.find_first_not_of(L" \t", start);
    file.name = first == std::wstring::npos ? std::wstring() : line.substr(first);
    while (!file.name.empty() && std::iswspace(file.name.back()))
      file.name.pop_back();
    return true;
  }
  if (key == L"variables") {
    if (!file.variables.empty() || words.size() < 2 || words.size() - 1 > kMaxVariables)
      return error = L"one \"variables\" line with 1 to 100 names", false;
    for (std::size_t i = 1; i < words.size(); ++i) {
      // Counting starts after the keyword, so a variable may itself be called "variables"; a count
      // above one is a repeated name.
      if (!IsName(words[i]) || std::count(words.begin() + 1, words.end(), words[i]) != 1)
        return error = L"\"" + words[i] + L"\" is not a name of its own", false;
      file.variables.push_back(words[i]);
    }
    return true;
  }
  if (key == L"size") {
    if (words.size() < 2 || file.sizes.size() >= kMaxSizes)
      return error = L"a typesize needs a name (at most 1000 typesizes)", false;
    BeltEndingSize size{words[1], {}};
    for (std::size_t i = 2; i < words.size(); ++i)
      if (!ReadSizeValue(words[i], size.values, error))
        return false;
    // Checked against the variables read so far, so their line has to come before the typesizes.
    // Values beyond those variables are kept too.
    for (const std::wstring& variable : file.variables)
      if (!size.values.count(variable))
        return error = L"typesize \"" + size.name + L"\" gives no \"" + variable + L"\"", false;
    file.sizes.push_back(std::move(size));
    return true;
  }
  if (key == L"zone") {
    if (words.size() != 2 || !file.zone.empty())
      return error = L"one \"zone\" line with one expression", false;
    // Zone and points stay as text, because their values depend on the typesize; a mistake in an
    // expression shows only when Outline evaluates it.
    file.zone = words[1];
    return true;
  }
  if (key == L"point") {
    if (words.size() != 3 || file.outline.size() >= kMaxPoints)
      return error = L"a point is \"point X Y\" (at most 1000 points)", false;
    file.outline.emplace_back(words[1], words[2]);
    return true;
  }
  error = L"unknown line \"" + key + L"\"";
  return false;
}

// Whether two segments of a polygon cross or touch (beyond tolerance from
// their shared corner, for neighbours).
bool SegmentsMeet(const MbCartPoint& a, const MbCartPoint& b, const MbCartPoint& c, const MbCartPoint& d) {
  // Twice the signed area of the triangle p, q, r: its sign tells on which side of the line pq the
  // point r lies.
  const auto side = [](const MbCartPoint& p, const MbCartPoint& q, const MbCartPoint& r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  };
  const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
  // Each segment must have its ends strictly on both sides of the other. For (0,0)-(2,2) and
  // (0,2)-(2,0) the values are -4, 4, 4, -4: they cross. An end lying exactly on the other's line
  // gives zero and does not count.
  return ((d1 > 0.0) != (d2 > 0.0)) && ((d3 > 0.0) != (d4 > 0.0)) && d1 != 0.0 && d2 != 0.0 && d3 != 0.0 && d4 != 0.0;
}

// Whether two edges of a polygon that are not neighbours cross.
bool CrossesItself(const std::vector<MbCartPoint>& points) {
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 2; j < n; ++j) {
      // The first and the last edge share the first point, so they are neighbours too. A triangle
      // has no pair left to test.
      if (i == 0 && j == n - 1)
        continue;
      if (SegmentsMeet(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n]))
        return true;
    }
  return false;
}

// Twice the signed area of a polygon.
double DoubleArea(const std::vector<MbCartPoint>& points) {
  double area = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const MbCartPoint& a = points[i];
    const MbCartPoint& b = points[(i + 1) % points.size()];
    // Positive for points running counter-clockwise, negative for clockwise; the unit square gives
    // 2 or -2. The index wraps round to include the closing edge.
    area += a.x * b.y - b.x * a.y;
  }
  return area;
}

}  // namespace

std::optional<double> Evaluate(const std::wstring& expression, const VariableMap& variables, std::wstring& error) {
  return ExpressionReader(expression, variables).Read(error);
}

std::optional<BeltEndingFile> Parse(const std::string& text, std::wstring& error) {
  std::istringstream in(text);
  std::string raw;
  BeltEndingFile file;
  std::size_t number = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines count as well, so the number in the message is the one an editor
    // shows.
    ++number;
    if (!raw.empty() && raw.back() == '\r')
      raw.pop_back();
    std::wstring reason;
    if (!ReadLine(Converters::FromUtf8(raw), file, reason)) {
      error = L"line " + std::to_wstring(number) + L": " + reason;
      return std::nullopt;
    }
  }
  // What is absent shows only at the end of the text. AutoSize relies on this check for at least
  // one typesize; the name may be left out.
  if (file.variables.empty() || file.sizes.empty() || file.zone.empty() || file.outline.size() < 3) {
    error = L"an ending needs its variables, a typesize, a zone and at least three points";
    return std::nullopt;
  }
  return file;
}

std::optional<BeltEndingFile> ReadFile(const std::wstring& path, std::string& text, std::wstring& error) {
  std::string reason;
  if (!zkapi::ReadOutsideFile(Converters::ToUtf8(path), kMaxFileBytes, text, reason)) {
    error = path + L": " + Converters::FromUtf8(reason);
    return std::nullopt;
  }
  // The text stays with the caller even when parsing it fails.
  std::optional<BeltEndingFile> file = Parse(text, error);
  if (!file)
    error = path + L": " + error;
  return file;
}

std::vector<std::wstring> ListFiles(const std::wstring& folder) {
  std::vector<std::wstring> files;
  std::error_code code;
  const std::filesystem::path root(Converters::ToUtf8(folder));
  for (std::filesystem::directory_iterator it(root, code), end; !code && it != end; it.increment(code))
    if (it->is_regular_file(code) && it->path().extension() == Converters::ToUtf8(kExtension))
      files.push_back(Converters::FromUtf8(it->path().string()));
  // A directory is listed in no particular order; sorting gives the same list each time. A folder
  // that cannot be opened gives an empty one.
  std::sort(files.begin(), files.end());
  return files;
}

// The typesize whose W is nearest the width; on a tie the earlier one stays, so of 500 and 650 for
// a width of 575 the first listed wins. Typesizes without W are passed over, and if none has it
// the first is returned. The result refers into the file, which must outlive it.
const BeltEndingSize& AutoSize(const BeltEndingFile& file, double width) {
  const BeltEndingSize* best = &file.sizes.front();
  double bestGap = HUGE_VAL;
  for (const BeltEndingSize& size : file.sizes) {
    const auto w = size.values.find(L"W");
    if (w != size.values.end() && std::fabs(w->second - width) < bestGap) {
      bestGap = std::fabs(w->second - width);
      best = &size;
    }
  }
  return *best;
}

std::optional<BeltEndingOutline> Outline(const BeltEndingFile& file, const VariableMap& values, std::wstring& error) {
  BeltEndingOutline outline;
  const std::optional<double> zone = Evaluate(file.zone, values, error);
  if (!zone)
    return std::nullopt;
  if (*zone <= 0.0) {
    error = L"the zone of the ending is not above zero";
    return std::nullopt;
  }
  outline.zone = *zone;
  const auto width = values.find(L"W");
  // Points run along x from 0 to the zone and across y on both sides of the belt's middle: with W
  // = 500, y may go from -250 to 250. Without W, y has no limit.
  const double half = width == values.end() ? HUGE_VAL : width->second / 2.0;
  constexpr double kTolerance = 1e-6;
  for (const auto& [xText, yText] : file.outline) {
    const std::optional<double> x = Evaluate(xText, values, error);
    // Y is evaluated only when x succeeded, so one test of y covers both and the error of x is not
    // overwritten.
    const std::optional<double> y = x ? Evaluate(yText, values, error) : std::nullopt;
    if (!y)
      return std::nullopt;
    if (*x < -kTolerance || *x > *zone + kTolerance || std::fabs(*y) > half + kTolerance) {
      error = L"a point of the ending lies outside the end of the belt";
      return std::nullopt;
    }
    outline.points.emplace_back(*x, *y);
  }
  // The absolute value lets the outline run either way round. A figure of eight with equal loops
  // also ends here, since their areas cancel; with unequal loops it goes on to the crossing test.
  if (std::fabs(DoubleArea(outline.points)) < kTolerance) {
    error = L"the outline of the ending encloses no area";
    return std::nullopt;
  }
  if (CrossesItself(outline.points)) {
    error = L"the outline of the ending crosses itself";
    return std::nullopt;
  }
  return outline;
}

}  // namespace BeltEndings
