// Where the intro puts each board cell, per variant.
#include "game/intro.h"

#include <gtest/gtest.h>

namespace {

// Stage 4 is back at variant 0, and 49 = 12 * 4 + 1 gives 1, so the four movements repeat for as
// long as the stage number grows.
TEST(IntroVariant, IsStageModFour) {
  struct Case { int stage, variant; } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {49, 1}, {50, 2}};
  for (const auto& c : cases) EXPECT_EQ(IntroVariant(c.stage), c.variant) << c.stage;
}

// The shake's range, 50 - 100 div 2, has shrunk to 0 by now, so variant 1 must land as exactly as
// the three that slide.
TEST(IntroCellPosition, EveryVariantEndsOnTheBoardPlaceAtClock100) {
  for (int variant = 0; variant < 4; ++variant) {
    TRandom random(7);
    for (int row = 0; row < 14; ++row)
      for (int col = 0; col < 20; ++col) {
        const TIntroPosition p = IntroCellPosition(variant, col, row, 100, random);
        EXPECT_EQ(p.X, col * 32) << variant << " " << col << "," << row;
        EXPECT_EQ(p.Y, row * 32) << variant << " " << col << "," << row;
      }
  }
}

TEST(IntroCellPosition, StartingPlacesAtClockZero) {
  TRandom random(1);
  // Variant 0 starts each cell shown at the board's centre: (640 - 32) / 2 = 304 and (448 - 32) /
  // 2 = 208. Variant 2 mirrors the column, (19 - col) * 32, and keeps the row. Variant 3 keeps the
  // column and starts at (19 - row) * 32, so row 0 begins at 608, below the screen. Variant 1 is
  // random and has its own test.
  struct Case { int variant, col, row, x, y; } cases[] = {
      {0, 0, 0, 304, 208},   {0, 19, 13, 304, 208}, {0, 7, 3, 304, 208},
      {2, 0, 5, 608, 160},   {2, 19, 5, 0, 160},    {2, 9, 0, 320, 0},
      {3, 4, 0, 128, 608},   {3, 4, 8, 128, 352},   {3, 4, 9, 128, 320},
      {3, 4, 13, 128, 192},
  };
  for (const auto& c : cases) {
    const TIntroPosition p = IntroCellPosition(c.variant, c.col, c.row, 0, random);
    EXPECT_EQ(p.X, c.x) << c.variant << " " << c.col << "," << c.row;
    EXPECT_EQ(p.Y, c.y) << c.variant << " " << c.col << "," << c.row;
  }
}

TEST(IntroCellPosition, MidwayDivisionsTruncate) {
  TRandom random(1);
  // (5*32*33 + 304*67) div 100 = 256.48 -> 256; (2*32*33 + 208*67) div 100 = 160.48 -> 160
  TIntroPosition p = IntroCellPosition(0, 5, 2, 33, random);
  EXPECT_EQ(p.X, 256);
  EXPECT_EQ(p.Y, 160);
  // (3*32*33 + 16*32*67) div 100 = 374.72 -> 374
  p = IntroCellPosition(2, 3, 6, 33, random);
  // Rounding would give 375, so this value tells truncation apart. Variant 2 slides in x only,
  // which leaves y at 6 * 32.
  EXPECT_EQ(p.X, 374);
  EXPECT_EQ(p.Y, 192);
  // (6*32*33 + 13*32*67) div 100 = 342.08 -> 342
  p = IntroCellPosition(3, 1, 6, 33, random);
  EXPECT_EQ(p.X, 32);
  EXPECT_EQ(p.Y, 342);
}

TEST(IntroCellPosition, ShakeDrawsXThenYWithinItsRange) {
  // The shake takes Random(50 - Clock div 2) for x, then for y.
  struct Case { int clock, range, shift; } cases[] = {{0, 50, 25}, {40, 30, 15}, {98, 1, 1}, {99, 1, 1}};
  // At clocks 98 and 99 the range is 1, so the draw is 0 but the shift is still 1: cells stand one
  // pixel up and left until clock 100.
  for (const auto& c : cases) {
    // Equal seeds make the twin predict the game's draws. One extra, missing or swapped draw puts
    // the two out of step for the cells that follow.
    TRandom game(11), twin(11);
    for (int cell = 0; cell < 280; ++cell) {
      const int col = cell % 20, row = cell / 20;
      const TIntroPosition p = IntroCellPosition(1, col, row, c.clock, game);
      const int dx = twin.Next(c.range) - c.shift;
      const int dy = twin.Next(c.range) - c.shift;
      ASSERT_EQ(p.X, col * 32 + dx) << "clock " << c.clock << " cell " << cell;
      ASSERT_EQ(p.Y, row * 32 + dy) << "clock " << c.clock << " cell " << cell;
      ASSERT_GE(dx, -c.shift);
      ASSERT_LT(dx, c.range - c.shift);
    }
  }
}

TEST(IntroCellPosition, OnlyTheShakeUsesTheGenerator) {
  for (int variant : {0, 2, 3}) {
    TRandom used(5), fresh(5);
    for (int clock : {0, 50, 100}) IntroCellPosition(variant, 3, 4, clock, used);
    // An unused generator still gives the same next number as a fresh one. The wide range makes a
    // chance match unlikely.
    EXPECT_EQ(used.Next(1000000), fresh.Next(1000000)) << variant;
  }
}

}  // namespace
