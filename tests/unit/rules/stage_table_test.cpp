/*
 * These tests check the built-in stages as plain data, without playing them. A stage is a string
 * of 216 digits, 12 rows of 18 cells, and stages are numbered from 1. Mirrored and Difference work
 * as a pair: one turns a stage about, the other counts how far it is from a second stage over
 * small shifts, so that disguised copies are found too.
 */
#include "game/rules/stage_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

TEST(BuiltInStages, FollowTheFacts) {
  std::set<std::string> seen;
  int withHazards = 0;
  for (int stage = 1; stage <= StageCount; ++stage) {
    const std::string s = BuiltInStages[stage];
    SCOPED_TRACE("stage " + std::to_string(stage));
    ASSERT_EQ(s.size(), 216u);
    int targets = 0, arrows = 0, blocks = 0, hazards = 0;
    for (char c : s) {
      // A dissolving '8' is valid in other stage strings but not in a built-in one.
      ASSERT_TRUE(c >= '0' && c <= '7') << "digit " << c;
      targets += c == '7';
      arrows += c >= '2' && c <= '5';
      blocks += c == '1';
      hazards += c == '6';
    }
    EXPECT_GE(targets, 1);
    EXPECT_LE(targets, 18);
    EXPECT_GE(arrows, 1);
    // Compares two truth values, so it demands both ways: stages 10 and 50 have no block at all,
    // and every other stage has at least one.
    EXPECT_EQ(blocks > 0, stage != 10 && stage != 50);
    withHazards += hazards > 0;
    EXPECT_TRUE(seen.insert(s).second) << "equal to an earlier stage";
  }
  EXPECT_EQ(withHazards, 23);
}

// A board turned about: mirrored left to right, top to bottom, or both
// (a half turn), its arrows pointing the mirrored ways.
std::string Mirrored(const std::string& s, bool leftRight, bool topBottom) {
  std::string out(s.size(), '0');
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 18; ++c) {
      char d = s[size_t(r * 18 + c)];
      // Moving the cells is not enough: right '3' and left '5' must swap as well, and below up '2'
      // and down '4', or the mirrored stage would play differently.
      if (leftRight && (d == '3' || d == '5')) d = d == '3' ? '5' : '3';
      if (topBottom && (d == '2' || d == '4')) d = d == '2' ? '4' : '2';
      out[size_t((topBottom ? 11 - r : r) * 18 + (leftRight ? 17 - c : c))] = d;
    }
  return out;
}

// Cells in which two boards differ, the better of the board as it is and
// moved by up to two cells either way (a shifted copy is still a copy).
int Difference(const std::string& a, const std::string& b) {
  // The highest count possible, with all cells differing, so the first shift tried can only match
  // or lower it.
  int best = 216;
  for (int dr = -2; dr <= 2; ++dr)
    for (int dc = -2; dc <= 2; ++dc) {
      int differ = 0;
      for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 18; ++c) {
          const int sr = r + dr, sc = c + dc;
          // Cells shifted in from outside count as empty, so a moved copy differs only where its
          // edge cells were cut off.
          const char other = sr >= 0 && sr < 12 && sc >= 0 && sc < 18 ? b[size_t(sr * 18 + sc)] : '0';
          differ += a[size_t(r * 18 + c)] != other;
        }
      best = std::min(best, differ);
    }
  return best;
}

TEST(BuiltInStages, NoneIsAMirrorOrNearCopyOfAnother) {
  // A right arrow in the first cell and a target in the last must trade places, the arrow now
  // pointing left as '5'.
  const std::string base = "300000000000000007" + std::string(198, '0');
  ASSERT_EQ(Mirrored(base, true, false).substr(0, 18), "700000000000000005");
  ASSERT_EQ(Difference(base, Mirrored(Mirrored(base, true, true), true, true)), 0);
  for (int a = 1; a <= StageCount; ++a)
    for (int b = 1; b < a; ++b)
      for (int turn = 0; turn < 4; ++turn) {
        // Bit 1 of turn mirrors left to right and bit 2 top to bottom, so 0 is the stage as it is
        // and 3 a half turn.
        const std::string other = Mirrored(BuiltInStages[b], turn & 1, turn & 2);
        EXPECT_GE(Difference(BuiltInStages[a], other), 6) << "stage " << a << " and stage " << b << " turned " << turn;
      }
}

TEST(BuiltInStages, FirstAndLastAreFixed) {
  EXPECT_EQ(std::string(BuiltInStages[1]),
            "411141161111111111" "011101101117111114" "011101101110111110"
            "011101101110111110" "200000000000000000" "000000000000000610"
            "111101101110111110" "111101101110111110" "113000000000511110"
            "111101101110111110" "111141121110111110" "300000000050000017");
  // A row of hazards, a row of targets, nine empty rows and a bottom row of up arrows: 18 + 18 +
  // 162 + 18 = 216 cells.
  EXPECT_EQ(std::string(BuiltInStages[50]),
            std::string(18, '6') + std::string(18, '7') + std::string(162, '0') +
                std::string(18, '2'));
}

}  // namespace
