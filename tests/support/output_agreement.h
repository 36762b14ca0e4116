#pragma once
// Whether a session's production outputs give every part as it was built:
// the bill of materials (its CSV table), the DSTV NC files and the drawings'
// title blocks in a folder are read back and set against the parts the
// host's `summary` lists with the masses of their solids.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "svg_texts.h"

namespace output_agreement {

// A part of the summary: its object's name and its mass as printed ("12.34").
struct Part {
  std::string name;
  std::string mass;
};

// The parts one `summary` printed (the first block from `from` on in the
// output) and its total mass.
struct Summary {
  std::vector<Part> parts;
  std::string total;
};

inline Summary ReadSummary(const std::string& output, const std::string& from = "") {
  Summary summary;
  const std::size_t start = output.find(from);
  if (start == std::string::npos) return summary;
  const std::size_t end = output.find("total mass: ", start);
  const std::string block = output.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const std::regex part("\n  (.+): ([0-9.]+) kg");
  for (auto it = std::sregex_iterator(block.begin(), block.end(), part); it != std::sregex_iterator(); ++it)
    summary.parts.push_back({(*it)[1].str(), (*it)[2].str()});
  std::smatch total;
  const std::string rest = output.substr(end == std::string::npos ? output.size() : end);
  if (std::regex_search(rest, total, std::regex("^total mass: ([0-9.]+) kg"))) summary.total = total[1].str();
  return summary;
}

// A name without its index (":" and digits at its end), as the bill of
// materials names a part.
inline std::string WithoutIndex(const std::string& name) {
  static const std::regex index(":[0-9]+$");
  return std::regex_replace(name, index, "");
}

// One piece of a table's row (a row of N pieces gives N).
struct Piece {
  std::string name, mass;
  long length;
};

// Whether a piece's mass as the table writes it (to 0.01 kg, or with the
// more decimals that make the count times it the row's mass) is a mass
// written to 0.01 kg elsewhere (the summary, a drawing).
inline bool SameMass(const std::string& listed, const std::string& written) {
  return listed == written || std::fabs(std::stod(listed) - std::stod(written)) <= 0.005 + 1e-9;
}

// The pieces of a bill-of-materials CSV and its total mass.
inline std::vector<Piece> ReadTable(const std::string& csv, std::string& total) {
  std::vector<Piece> pieces;
  const std::regex row(R"re("[0-9]+","[^"]*","([^"]*)","[^"]*","([0-9]+)","([0-9]*)","([0-9.]+)")re");
  for (auto it = std::sregex_iterator(csv.begin(), csv.end(), row); it != std::sregex_iterator(); ++it)
    for (int i = 0; i < std::stoi((*it)[2].str()); ++i)
      pieces.push_back({(*it)[1].str(), (*it)[4].str(), (*it)[3].str().empty() ? 0L : std::stol((*it)[3].str())});
  std::smatch sum;
  if (std::regex_search(csv, sum, std::regex("\"Total\",\"\",\"\",\"\",\"\",\"\",\"([0-9.]+)\""))) total = sum[1].str();
  return pieces;
}

// An NC file's header: the part's name (field 5, the object's name in the
// default header) and its length (field 9), rounded to the millimetre.
inline std::optional<std::pair<std::string, long>> ReadNcHeader(const std::filesystem::path& file) {
  std::istringstream in(test_files::FileBytes(file));
  std::string line;
  std::vector<std::string> fields;
  bool header = false;
  while (std::getline(in, line) && fields.size() < 9) {
    if (!header) {
      header = line.rfind("ST", 0) == 0;
      continue;
    }
    if (line.rfind("**", 0) == 0) continue;
    fields.push_back(line);
  }
  if (fields.size() < 9) return std::nullopt;
  const auto trimmed = [](const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
  };
  return std::make_pair(trimmed(fields[4]), std::lround(std::stod(fields[8])));
}

// The title block's value of a caption; empty without it.
inline std::string TitleValue(const std::vector<std::string>& texts, const std::string& caption) {
  const auto found = std::find(texts.begin(), texts.end(), caption);
  return found == texts.end() || found + 1 == texts.end() ? std::string() : *(found + 1);
}

// A part listed as pieces (a bracing cut through by a beam, an insulation of
// several bodies, a fastening's bolts, nuts and washers): two or more
// pieces of its name (and length, but for 0) whose masses make the part's.
// Takes them out of the pieces and gives them; none when there are none
// such.
inline std::optional<std::vector<Piece>> TakePiecesOfOnePart(std::vector<Piece>& pieces, const Part& part,
                                                             const std::string& name, long length) {
  const auto mine = [&](const Piece& p) { return p.name == name && (length == 0 || p.length == length); };
  const auto count = std::count_if(pieces.begin(), pieces.end(), mine);
  double mass = 0.0;
  for (const Piece& piece : pieces)
    if (mine(piece)) mass += std::stod(piece.mass);
  // Each mass is rounded to 10 g.
  if (count < 2 || std::fabs(mass - std::stod(part.mass)) > 0.005 * static_cast<double>(count + 1))
    return std::nullopt;
  std::vector<Piece> taken;
  std::copy_if(pieces.begin(), pieces.end(), std::back_inserter(taken), mine);
  pieces.erase(std::remove_if(pieces.begin(), pieces.end(), mine), pieces.end());
  return taken;
}

// Sets the outputs in the folder against the summary's parts: every NC
// file (.nc), every drawing (.svg) and every piece of the table (csv) is a
// part of the summary, by its name (and, but for an NC file, its mass), with
// one length: the solid's as `lengths` gives it for the parts of a name,
// else the NC header's, else the table's. The table's total is the sum of
// its parts' masses, and the summary's total when `everyPartListed` (the
// table then lists each part of the summary).
inline void ExpectOutputsAgree(const std::filesystem::path& folder, const Summary& summary,
                               const std::filesystem::path& csv, bool everyPartListed,
                               const std::map<std::string, long>& lengths = {}) {
  ASSERT_FALSE(summary.parts.empty());
  const std::vector<Part>& parts = summary.parts;
  std::vector<std::optional<long>> length(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (const auto built = lengths.find(parts[i].name); built != lengths.end()) length[i] = built->second;
  // The parts of a name (and mass, when given); their indices.
  const auto partsOf = [&](const std::string& name, const std::string& mass) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (parts[i].name == name && (mass.empty() || parts[i].mass == mass)) found.push_back(i);
    return found;
  };

  // NC files: the machine's length of the part (of one of that name: the
  // one of that length, else one of no length yet).
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".nc") continue;
    const auto header = ReadNcHeader(entry.path());
    ASSERT_TRUE(header) << entry.path();
    const std::string name = header->first;
    const long ncLength = header->second;
    const std::vector<std::size_t> named = partsOf(name, "");
    const auto same = std::find_if(named.begin(), named.end(), [&](std::size_t i) { return length[i] == ncLength; });
    const auto open = std::find_if(named.begin(), named.end(), [&](std::size_t i) { return !length[i]; });
    if (same == named.end() && open != named.end()) length[*open] = ncLength;
    EXPECT_TRUE(same != named.end() || open != named.end())
        << entry.path().filename() << ": no part " << name << " " << ncLength << " mm long";
  }

  // The table: each piece is a part of that name and mass, as long as it;
  // parts of a known length first, so that one of unknown length does not
  // take the piece a part of the same name and mass is known to be.
  std::string tableTotal;
  std::vector<Piece> pieces = ReadTable(test_files::FileBytes(csv), tableTotal);
  double listedMass = 0.0;
  // A part listed as equal pieces: one of them, as its drawing may give it.
  std::vector<std::optional<Piece>> onePiece(parts.size());
  std::vector<std::size_t> order;
  for (const bool knownFirst : {true, false})
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (length[i].has_value() == knownFirst) order.push_back(i);
  for (const std::size_t i : order) {
    const Part& part = parts[i];
    const std::string name = WithoutIndex(part.name);
    auto piece = std::find_if(pieces.begin(), pieces.end(), [&](const Piece& p) {
      return p.name == name && SameMass(p.mass, part.mass) && (!length[i] || p.length == *length[i]);
    });
    if (piece == pieces.end()) {
      if (const auto taken = TakePiecesOfOnePart(pieces, part, name, length[i].value_or(0))) {
        listedMass += std::stod(part.mass);
        const Piece& first = taken->front();
        if (std::all_of(taken->begin(), taken->end(),
                        [&](const Piece& p) { return p.mass == first.mass && p.length == first.length; }))
          onePiece[i] = first;
        continue;
      }
    }
    if (piece == pieces.end()) {
      const auto other = std::find_if(pieces.begin(), pieces.end(),
                                      [&](const Piece& p) { return p.name == name && SameMass(p.mass, part.mass); });
      EXPECT_TRUE(other == pieces.end() && !everyPartListed)
          << part.name << " (" << part.mass << " kg, "
          << (length[i] ? std::to_string(*length[i]) + " mm" : std::string("length unknown"))
          << ") is not listed as built; listed: "
          << (other == pieces.end() ? std::string("none") : std::to_string(other->length) + " mm");
      continue;
    }
    if (!length[i]) length[i] = piece->length;
    listedMass += std::stod(part.mass);
    pieces.erase(piece);
  }
  for (const Piece& piece : pieces)
    ADD_FAILURE() << "a piece of no part: " << piece.name << ", " << piece.length << " mm, " << piece.mass << " kg";
  ASSERT_FALSE(tableTotal.empty());
  EXPECT_NEAR(std::stod(tableTotal), listedMass, 0.005 * static_cast<double>(parts.size()) + 1e-9);
  if (everyPartListed) {
    EXPECT_EQ(tableTotal, summary.total);
  }

  // Drawings: the title block gives a part of its name, its mass and length
  // (of a part of equal pieces: one piece's, as the table lists it).
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".svg") continue;
    const std::vector<std::string> texts = SvgTexts(test_files::FileBytes(entry.path()));
    const std::string name = TitleValue(texts, "Name"), mass = TitleValue(texts, "Mass, kg");
    const std::string drawn = TitleValue(texts, "Length, mm");
    const std::vector<std::size_t> named = partsOf(name, "");
    EXPECT_TRUE(std::any_of(named.begin(), named.end(), [&](std::size_t i) {
      if (onePiece[i]) return SameMass(onePiece[i]->mass, mass) && std::to_string(onePiece[i]->length) == drawn;
      return parts[i].mass == mass && (!length[i] || std::to_string(*length[i]) == drawn);
    })) << entry.path().filename() << ": no part " << name << " of " << mass << " kg, " << drawn << " mm";
  }
}

}  // namespace output_agreement
