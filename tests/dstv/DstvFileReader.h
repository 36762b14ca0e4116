#pragma once
// A small, strict reader of DSTV NC files for the tests: it checks the block
// structure and the header field count the way a machine's reader would, and
// gives back the values so that tests can compare them. A file that breaks
// the format throws DstvFormatError naming the line.
#include <stdexcept>
#include <string>
#include <vector>

namespace dstvtest {

struct DstvFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The 24 header fields after the block name and comment lines.
struct DstvHeader {
  std::vector<std::string> texts;  // fields 1-5, 7, 8 and 21-24 (index = field number - 1), others empty
  int quantity = 0;
  double length = 0;
  bool hasSawLength = false;
  double sawLength = 0;
  std::vector<double> numbers;  // fields 10 to 20: height ... flange end cut
};

// One data line of a block other than SI: the face letter (0 for SC), the
// numbers in order and the letters met between them.
struct DstvEntry {
  char plane = 0;
  std::vector<double> values;
  std::string letters;
};

struct DstvText {
  char plane = 0;
  double x = 0, q = 0, angle = 0;
  int height = 0;
  char textParam = ' ';
  std::string text;
};

struct DstvBlock {
  std::string name;
  std::vector<DstvEntry> entries;  // every block but SI
  std::vector<DstvText> texts;     // SI
};

struct DstvFile {
  std::vector<std::string> comments;  // text after "**"
  DstvHeader header;
  std::vector<DstvBlock> blocks;  // in file order, EN not included

  // The blocks of one name, in file order.
  std::vector<const DstvBlock*> Blocks(const std::string& name) const;
};

// Parses the text of a file. Checks, among others: "ST" first, exactly 24
// header lines of the right kinds (C-locale numbers), known block names, no
// empty block, lines of the expected shape per block, closed contours, "EN"
// last and every line ended by a line feed.
DstvFile ParseDstv(const std::string& text);
DstvFile ParseDstvFile(const std::string& path);

}  // namespace dstvtest
