/*
 * Turns the text of an NC file into a DstvFile and throws at the first breach of the format.
 * ParseDstv cuts the text into lines and moves one index through them: start line, comments,
 * header, then block after block up to EN. Each data line is split into values first and only then
 * checked for its block, and a contour is checked for closure once its block is complete. The
 * helpers share that zero-based index, so that an error can name its line.
 */
#include "DstvFileReader.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace dstvtest {

namespace {

const std::set<std::string> kBlockNames = {"BO", "AK", "IK", "PU", "KO", "SC", "TO", "UE", "PR", "KA", "SI", "EN"};

// Takes the zero-based index and reports it counted from 1, as editors show it.
[[noreturn]] void Fail(std::size_t line, const std::string& what) {
  throw DstvFormatError("line " + std::to_string(line + 1) + ": " + what);
}

// A number as the format writes it: optional minus, digits, optional point
// and digits. No comma, no exponent, no blanks inside.
bool ParseNumber(const std::string& token, double& value) {
  // "5." and ".5" pass, while "-", "." and an empty token fail for want of a digit. On failure
  // value keeps what it had.
  std::size_t i = 0;
  if (i < token.size() && token[i] == '-') ++i;
  std::size_t digits = 0, points = 0;
  for (; i < token.size(); ++i) {
    if (token[i] >= '0' && token[i] <= '9') {
      ++digits;
    } else if (token[i] == '.' && points == 0) {
      ++points;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  value = std::strtod(token.c_str(), nullptr);  // the test programs run in the C locale here
  return true;
}

// Only blanks go; a tab stays in the token and makes ParseNumber refuse it.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Relies on ParseHeader having found the two leading blanks, so that substr(2) stays within the
// line.
double NumberField(const std::vector<std::string>& lines, std::size_t index) {
  double value = 0;
  if (!ParseNumber(Trim(lines[index].substr(2)), value)) Fail(index, "not a number: '" + lines[index] + "'");
  return value;
}

std::vector<std::string> SplitLines(const std::string& text) {
  // With a line feed certain at the end, each find in the loop below succeeds and end is never
  // npos.
  if (text.empty() || text.back() != '\n') throw DstvFormatError("the file does not end with a line feed");
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find('\r') != std::string::npos) Fail(i, "carriage return inside the file");
  }
  return lines;
}

// Header lines start at index first; returns the index after them.
std::size_t ParseHeader(const std::vector<std::string>& lines, std::size_t first, DstvHeader& header) {
  constexpr std::size_t kFields = 24;
  // Must come before any field is read, as the code below indexes up to first + 23 unchecked.
  if (lines.size() < first + kFields) Fail(lines.size() - 1, "header has fewer than 24 fields");
  for (std::size_t f = 0; f < kFields; ++f) {
    const std::string& line = lines[first + f];
    if (line.compare(0, 2, "  ") != 0) Fail(first + f, "header field without its two leading blanks");
  }
  header.texts.assign(kFields, std::string());
  // These fields lose just the two leading blanks; further padding stays in the text.
  for (std::size_t f : {0, 1, 2, 3, 4, 6, 7, 20, 21, 22, 23}) header.texts[f] = lines[first + f].substr(2);

  const std::string quantity = Trim(lines[first + 5].substr(2));
  double q = 0;
  // ParseNumber would take "3.", so the point is looked for separately.
  if (!ParseNumber(quantity, q) || quantity.find('.') != std::string::npos) Fail(first + 5, "quantity is no integer");
  header.quantity = static_cast<int>(q);

  const std::string lengthLine = lines[first + 8].substr(2);
  const auto comma = lengthLine.find(',');
  // Without a comma, substr(0, npos) is the whole line, so "1200.00" and "1200.00,1210.00" both
  // give 1200 here.
  if (!ParseNumber(Trim(lengthLine.substr(0, comma)), header.length)) Fail(first + 8, "length is no number");
  if (comma != std::string::npos) {
    header.hasSawLength = true;
    if (!ParseNumber(Trim(lengthLine.substr(comma + 1)), header.sawLength)) Fail(first + 8, "bad saw length");
  }
  for (std::size_t f = 9; f <= 19; ++f) header.numbers.push_back(NumberField(lines, first + f));

  const std::size_t next = first + kFields;
  // Caught here, a 25th field is reported as such and not as an unknown block by ParseDstv.
  if (next < lines.size() && lines[next].compare(0, 2, "  ") == 0) Fail(next, "more than 24 header fields");
  return next;
}

// Splits "v   100.00u    50.00  22.00   0.00" into face, numbers and letters.
DstvEntry ParseEntry(const std::string& body, std::size_t lineIndex, bool withPlane) {
  DstvEntry entry;
  std::size_t i = 0;
  if (withPlane) {
    if (body.empty() || std::string("vhuo").find(body[0]) == std::string::npos) Fail(lineIndex, "unknown face");
    entry.plane = body[0];
    i = 1;
  }
  while (i < body.size()) {
    const char c = body[i];
    if (c == ' ') {
      ++i;
    } else if (c == '-' || c == '.' || (c >= '0' && c <= '9')) {
      // A minus can only open a number: "10-5" gives 10 and -5, and "1.2.3" is taken whole and
      // refused by ParseNumber.
      std::size_t end = i + 1;
      while (end < body.size() && (body[end] == '.' || (body[end] >= '0' && body[end] <= '9'))) ++end;
      double value = 0;
      if (!ParseNumber(body.substr(i, end - i), value)) Fail(lineIndex, "bad number in '" + body + "'");
      entry.values.push_back(value);
      i = end;
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      // Letters are kept in the order met but without their position: "100.00u 50.00" gives the
      // values 100 and 50 and the letters "u".
      entry.letters += c;
      ++i;
    } else {
      Fail(lineIndex, std::string("unexpected character '") + c + "'");
    }
  }
  return entry;
}

// Skips blanks and reads one number starting at i; i moves past it.
double ReadNumberAt(const std::string& body, std::size_t& i, std::size_t lineIndex) {
  while (i < body.size() && body[i] == ' ') ++i;
  // At the end of the line the token is empty and ParseNumber refuses it, so a missing number is
  // an error too.
  std::size_t end = i;
  while (end < body.size() && (body[end] == '-' || body[end] == '.' || (body[end] >= '0' && body[end] <= '9'))) ++end;
  double value = 0;
  if (!ParseNumber(body.substr(i, end - i), value)) Fail(lineIndex, "bad number in '" + body + "'");
  i = end;
  return value;
}

// "u  10.00u  20.00  0.00  10 A1B": face, x, reference letter, y, angle,
// letter height, then the text parameter character and the text.
DstvText ParseText(const std::string& body, std::size_t lineIndex) {
  DstvText text;
  if (body.empty() || std::string("vhuo").find(body[0]) == std::string::npos) Fail(lineIndex, "unknown face");
  text.plane = body[0];
  std::size_t i = 1;
  text.x = ReadNumberAt(body, i, lineIndex);
  // The reference letter must follow x with no blank between. It is stepped over and not stored.
  if (i >= body.size() || body[i] == ' ') Fail(lineIndex, "no dimension reference in a marking line");
  ++i;
  text.q = ReadNumberAt(body, i, lineIndex);
  text.angle = ReadNumberAt(body, i, lineIndex);
  const double height = ReadNumberAt(body, i, lineIndex);
  // "10.00" passes, since the value counts and not the way it is written.
  if (height != std::floor(height)) Fail(lineIndex, "letter height is no integer");
  text.height = static_cast<int>(height);
  if (i >= body.size()) Fail(lineIndex, "marking line without text");
  // ReadNumberAt stops right behind the height, so for "10 A1B" the parameter is the blank and the
  // text is "A1B". Later blanks belong to the text.
  text.textParam = body[i];
  text.text = body.substr(i + 1);
  return text;
}

// Blocks not named here may carry any number of values.
void CheckEntry(const std::string& block, const DstvEntry& entry, std::size_t lineIndex) {
  const std::size_t n = entry.values.size();
  if (block == "BO" && n != 4) Fail(lineIndex, "a hole needs x, y, diameter and depth");
  if ((block == "AK" || block == "IK") && n != 3 && n != 5 && n != 7) {
    Fail(lineIndex, "a contour point needs x, y, radius and 0, 2 or 4 weld values");
  }
  if (block == "SC" && n != 6) Fail(lineIndex, "a cut needs a point and a normal");
}

// Needs at least one entry with two values: ParseDstv refuses empty blocks before the call, and
// CheckEntry has seen to the values. A lone point would equal itself, hence the test of the size.
void CheckClosed(const DstvBlock& block, std::size_t lastLine) {
  if (block.name != "AK" && block.name != "IK") return;
  const auto& first = block.entries.front();
  const auto& last = block.entries.back();
  if (block.entries.size() < 2 || first.plane != last.plane || std::fabs(first.values[0] - last.values[0]) > 1e-9 ||
      std::fabs(first.values[1] - last.values[1]) > 1e-9) {
    Fail(lastLine, "contour does not end where it began");
  }
}

}  // namespace

// The pointers lead into blocks, so they hold only while this DstvFile lives and its blocks are
// not changed.
std::vector<const DstvBlock*> DstvFile::Blocks(const std::string& name) const {
  std::vector<const DstvBlock*> found;
  for (const DstvBlock& block : blocks) {
    if (block.name == name) found.push_back(&block);
  }
  return found;
}

DstvFile ParseDstv(const std::string& text) {
  const std::vector<std::string> lines = SplitLines(text);
  DstvFile file;
  // SplitLines refuses empty text, so there is a first line to look at.
  if (lines[0] != "ST") Fail(0, "the file does not start with ST");
  std::size_t i = 1;
  while (i < lines.size() && lines[i].compare(0, 2, "**") == 0) file.comments.push_back(lines[i++].substr(2));
  i = ParseHeader(lines, i, file.header);

  bool ended = false;
  while (i < lines.size()) {
    const std::string& line = lines[i];
    // Stands before the comment test, so even a "**" line after EN is an error.
    if (ended) Fail(i, "text after EN");
    if (line.compare(0, 2, "**") == 0) {
      ++i;
      continue;
    }
    if (line.size() != 2 || !kBlockNames.count(line)) Fail(i, "unknown block '" + line + "'");
    if (line == "EN") {
      ended = true;
      ++i;
      continue;
    }
    DstvBlock block{line, {}, {}};
    ++i;
    // The first line without two leading blanks ends the block and is left for the outer loop.
    while (i < lines.size() && lines[i].compare(0, 2, "  ") == 0) {
      const std::string body = lines[i].substr(2);
      if (block.name == "SI") {
        block.texts.push_back(ParseText(body, i));
      } else {
        block.entries.push_back(ParseEntry(body, i, block.name != "SC"));
        CheckEntry(block.name, block.entries.back(), i);
      }
      ++i;
    }
    // The index is already past the block, so i - 1 is its last line, or its name line when it has
    // no data.
    if (block.entries.empty() && block.texts.empty()) Fail(i - 1, "empty block " + block.name);
    CheckClosed(block, i - 1);
    file.blocks.push_back(std::move(block));
  }
  if (!ended) throw DstvFormatError("the file does not end with EN");
  return file;
}

DstvFile ParseDstvFile(const std::string& path) {
  // Binary mode keeps carriage returns in the text, for SplitLines to find.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DstvFormatError("cannot open " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return ParseDstv(text.str());
}

}  // namespace dstvtest
