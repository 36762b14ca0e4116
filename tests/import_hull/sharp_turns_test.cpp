// Turns of a hull element's line or surface too sharp for what is laid along
// it: a section mitred at a turn must not stand out past the pieces meeting
// there, and nothing may turn straight back over itself.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/SharpTurns.h"

namespace {

using Points = std::vector<MbCartPoint3D>;

TEST(SharpTurns, ALineTurningPastItsSectionsReachIsFound) {
  struct Case {
    const char* name;
    Points line;
    double reach;
    bool ring;
    std::optional<std::size_t> turn;
  };
  // A bend of a 2 m radius in pieces of 4.5 degrees.
  Points bend;
  for (int i = 0; i <= 10; ++i) {
    const double a = i * M_PI / 40.0;
    bend.emplace_back(2000.0 * std::sin(a), 0.0, 2000.0 * (1.0 - std::cos(a)));
  }
  const Case cases[] = {
      {"straight_on", {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}}, 100, false, std::nullopt},
      {"gentle_bend", bend, 300, false, std::nullopt},
      {"right_angle_with_long_pieces", {{0, 0, 0}, {500, 0, 0}, {500, 500, 0}}, 100, false, std::nullopt},
      {"right_angle_with_a_piece_shorter_than_the_reach", {{0, 0, 0}, {500, 0, 0}, {500, 50, 0}}, 80, false, 1},
      // Up 500 and down again 10 mm aside: 1.1 degrees; a flat bar 80 x 8
      // reaches 80.4 mm, its mitre some 8 m.
      {"near_reversal", {{0, 500, 0}, {0, 500, 500}, {0, 510, 0}}, 80.4, false, 1},
      {"near_reversal_of_a_line_without_a_section", {{0, 500, 0}, {0, 500, 500}, {0, 510, 0}}, 0, false,
       std::nullopt},
      {"vee_of_20_degrees", {{0, 0, 0}, {500, 0, 0}, {500 - 500 * std::cos(0.349), 500 * std::sin(0.349), 0}}, 80,
       false, std::nullopt},
      {"vee_of_15_degrees", {{0, 0, 0}, {500, 0, 0}, {500 - 500 * std::cos(0.262), 500 * std::sin(0.262), 0}}, 80,
       false, 1},
      {"straight_back", {{0, 0, 0}, {600, 0, 0}, {0, 0, 0}}, 0, false, 1},
      {"straight_back_past_the_start", {{0, 0, 0}, {600, 0, 0}, {-100, 0, 0}}, 0, false, 1},
      {"the_first_of_two_sharp_turns", {{0, 0, 0}, {500, 0, 0}, {0, 0, 0}, {500, 0, 0}}, 0, false, 1},
      {"square_ring", {{0, 0, 0}, {500, 0, 0}, {500, 500, 0}, {0, 500, 0}, {0, 0, 0}}, 12, true, std::nullopt},
      // Its last piece runs back along its first.
      {"ring_turning_back_where_it_closes", {{0, 0, 0}, {500, 0, 0}, {500, 500, 0}, {300, 0, 0}, {0, 0, 0}}, 0,
       true, 0},
      {"open_line_ending_where_it_starts", {{0, 0, 0}, {500, 0, 0}, {500, 500, 0}, {300, 0, 0}, {0, 0, 0}}, 0,
       false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hullxml::SharpTurn(c.line, c.reach, c.ring), c.turn);
  }
}

// The facets between rows of points, as an export's strip rows give them.
std::vector<Points> Strips(const std::vector<Points>& rows) {
  std::vector<Points> facets;
  for (std::size_t i = 0; i + 1 < rows.size(); ++i)
    for (std::size_t j = 0; j + 1 < rows[i].size(); ++j)
      facets.push_back({rows[i][j], rows[i][j + 1], rows[i + 1][j + 1], rows[i + 1][j]});
  return facets;
}

// A row of two points across Y at (x, z).
Points Row(double x, double z) { return {{x, 0, z}, {x, 1000, z}}; }

TEST(SharpTurns, ASurfaceFoldingBackOverItselfIsFound) {
  struct Case {
    const char* name;
    std::vector<Points> rows;
    std::optional<MbCartPoint3D> fold;
  };
  std::vector<Points> bilge;
  for (int i = 0; i <= 8; ++i) {
    const double a = i * M_PI / 16.0;
    bilge.push_back(Row(2000.0 * std::sin(a), 2000.0 * (1.0 - std::cos(a))));
  }
  const Case cases[] = {
      {"flat", {Row(0, 0), Row(0, 500), Row(0, 1000)}, std::nullopt},
      {"bilge", bilge, std::nullopt},
      {"knuckle_of_90_degrees", {Row(0, 0), Row(0, 500), Row(500, 500)}, std::nullopt},
      {"vee_of_11_degrees", {Row(0, 0), Row(0, 500), Row(100, 0)}, std::nullopt},
      // The third row on the first: thickened, each strip would lie on the
      // other's side.
      {"folded_straight_back", {Row(0, 0), Row(0, 500), Row(0, 0)}, MbCartPoint3D(0, 0, 500)},
      {"folded_back_5_mm_aside", {Row(0, 0), Row(0, 500), Row(5, 0)}, MbCartPoint3D(0, 0, 500)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<MbCartPoint3D> fold = hullxml::SurfaceFold(Strips(c.rows), 12.0);
    ASSERT_EQ(fold.has_value(), c.fold.has_value());
    if (fold) EXPECT_TRUE(fold->IsSame(*c.fold)) << fold->x << " " << fold->y << " " << fold->z;
  }
}

}  // namespace
