// Plain sprite drawing: pattern numbering, clipping, guards, transparency.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/image_list.h"
#include "tests/unit/platform/draw_fixture.h"

namespace {

// Cuts sheets into patterns, draws them on a screen filled with a background colour and compares
// the pixels. The colour of a sheet pixel encodes its column and row, so each check can tell which
// part of the sheet arrived where, and counting the pixels that differ from the background shows
// that nothing else was touched. A sheet must be cut with Restore before it draws; counting its
// patterns works without that. The later tests cover drawing that is refused and the surface
// itself.
struct CountCase {
  int sheetW, sheetH, patternW, patternH, skipW, skipH, expected;
};

// Each direction gives (sheet + gap) / (pattern + gap), rounded down, because no gap is needed
// after the last pattern. With a gap of 6, a width of 70 gives 76 / 38 = 2 and a width of 69 gives
// 75 / 38 = 1. A pattern size of zero or less must give 0 rather than divide.
TEST(PatternCount, FollowsTheNumberingRule) {
  const CountCase cases[] = {
      {70, 32, 32, 32, 0, 0, 2},    // partial strip at the right is not a pattern
      {64, 32, 32, 32, 0, 0, 2},
      {31, 32, 32, 32, 0, 0, 0},    // narrower than one pattern
      {96, 70, 32, 32, 0, 0, 6},    // three columns, two whole rows
      {12, 24, 12, 24, 0, 0, 1},
      {70, 32, 32, 32, 6, 0, 2},    // 32 + 6 gap + 32 = 70
      {69, 32, 32, 32, 6, 0, 1},    // second pattern would end past the sheet
      {64, 70, 32, 32, 0, 6, 4},
      {64, 32, 0, 32, 0, 0, 0},     // no pattern size, no patterns
      {64, 32, 32, -1, 0, 0, 0},
  };
  for (const CountCase& c : cases) {
    TPictureCollectionItem item = MakeSheetItem(c.sheetW, c.sheetH, c.patternW, c.patternH);
    item.SkipWidth = c.skipW;
    item.SkipHeight = c.skipH;
    EXPECT_EQ(item.PatternCount(), c.expected)
        << c.sheetW << "x" << c.sheetH << " cut " << c.patternW << "x" << c.patternH << " skip "
        << c.skipW << "," << c.skipH;
  }
}

TEST(Draw, CopiesThePatternUnscaledAtItsPosition) {
  TPictureCollectionItem item = MakeSheetItem(70, 32, 32, 32);
  item.Restore();
  Screen dest;
  item.Draw(dest, 100, 50, 1);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(dest.At(100 + x, 50 + y), SheetPixel(32 + x, y)) << x << "," << y;
  // The comparison above covers only the target square; the count shows that no pixel outside it
  // changed.
  EXPECT_EQ(dest.Touched(), 32 * 32);  // the 6 columns past pattern 1 are never shown
}

TEST(Draw, NumbersPatternsRowByRow) {
  TPictureCollectionItem item = MakeSheetItem(64, 64, 32, 32);
  item.Restore();
  // The sheet column and row where each pattern begins: numbers run along a row first, then down.
  const int origins[4][2] = {{0, 0}, {32, 0}, {0, 32}, {32, 32}};
  for (int n = 0; n < 4; ++n) {
    Screen dest;
    item.Draw(dest, 0, 0, n);
    EXPECT_EQ(dest.At(0, 0), SheetPixel(origins[n][0], origins[n][1])) << n;
    EXPECT_EQ(dest.At(31, 31), SheetPixel(origins[n][0] + 31, origins[n][1] + 31)) << n;
  }
}

TEST(Draw, PatternOriginsWithGaps) {
  TPictureCollectionItem item = MakeSheetItem(80, 80, 16, 16);
  item.SkipWidth = 4;
  item.SkipHeight = 8;
  item.Restore();
  // four columns at 0, 20, 40, 60; rows at 0, 24, 48
  ASSERT_EQ(item.PatternCount(), 12);
  Screen dest;
  // With four columns, 6 is 1 * 4 + 2. The origin is then x = 2 * (16 + 4) = 40 and y = 1 * (16 +
  // 8) = 24.
  item.Draw(dest, 0, 0, 6);  // column 2, row 1
  EXPECT_EQ(dest.At(0, 0), SheetPixel(40, 24));
  EXPECT_EQ(dest.At(15, 15), SheetPixel(55, 39));
  EXPECT_EQ(dest.At(16, 0), Background);
}

TEST(Draw, ClipsAtEveryEdge) {
  TPictureCollectionItem item = MakeSheetItem(32, 32, 32, 32);
  item.Restore();
  {
    Screen dest;  // x = -16 shows the right half
    item.Draw(dest, -16, 10, 0);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(dest.At(x, 10 + y), SheetPixel(16 + x, y));
    EXPECT_EQ(dest.Touched(), 16 * 32);
  }
  {
    Screen dest;  // bottom-right corner shows the top-left quarter
    // The screen is 640 x 480, so 16 columns and 16 rows of the pattern remain inside.
    item.Draw(dest, 624, 464, 0);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(dest.At(624 + x, 464 + y), SheetPixel(x, y));
    EXPECT_EQ(dest.Touched(), 16 * 16);
  }
  {
    Screen dest;  // top edge
    // Only the last row of the pattern, row 31, is still on the screen.
    item.Draw(dest, 0, -31, 0);
    EXPECT_EQ(dest.At(5, 0), SheetPixel(5, 31));
    EXPECT_EQ(dest.Touched(), 32);
  }
  // The first four positions miss the screen by exactly one pixel. The extreme ones would overflow
  // if the pattern size were simply added in 32 bits.
  const int outside[][2] = {{640, 0}, {0, 480}, {-32, 0}, {0, -32}, {INT32_MAX, 0},
                            {INT32_MIN, INT32_MIN}, {0, INT32_MAX}};
  for (auto& at : outside) {
    Screen dest;
    item.Draw(dest, at[0], at[1], 0);
    EXPECT_TRUE(dest.Untouched()) << at[0] << "," << at[1];
  }
}

TEST(Draw, GuardsDrawNothing) {
  TPictureCollectionItem item = MakeSheetItem(70, 32, 32, 32);
  Screen dest;
  item.Draw(dest, 0, 0, 0);  // not cut yet
  EXPECT_TRUE(dest.Untouched());
  item.Restore();
  // A width of 70 gives patterns 0 and 1, so 2 is the first number past the end.
  for (int pattern : {-1, 2, 3, INT32_MIN, INT32_MAX}) {
    item.Draw(dest, 0, 0, pattern);
    EXPECT_TRUE(dest.Untouched()) << pattern;
  }
  // Finalize drops the cut patterns but keeps the picture, so a later Restore can cut them again.
  item.Finalize();
  item.Draw(dest, 0, 0, 0);
  EXPECT_TRUE(dest.Untouched());
  item.Restore();  // cut again after a finalise
  item.Draw(dest, 0, 0, 0);
  EXPECT_EQ(dest.At(0, 0), SheetPixel(0, 0));
}

TEST(Draw, TransparentPixelsAreLeftOut) {
  TPictureCollectionItem item = MakeSheetItem(32, 32, 32, 32);
  item.TransparentColor = {0, 255, 0};
  // Ordinary sheet pixels have red 1, so this green occurs on the diagonal alone.
  for (int i = 0; i < 32; ++i) item.Picture.Pixels[size_t(i) * 32 + i] = {0, 255, 0};  // the diagonal
  for (bool transparent : {true, false}) {
    // Set before Restore, so each pass cuts the sheet with its own setting. With transparency off,
    // the diagonal is drawn in green like any other pixel.
    item.Transparent = transparent;
    item.Restore();
    Screen dest;
    item.Draw(dest, 10, 10, 0);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        uint32_t expected = x != y ? SheetPixel(x, y) : transparent ? Background : 0x00FF00u;
        ASSERT_EQ(dest.At(10 + x, 10 + y), expected) << transparent << " " << x << "," << y;
      }
  }
}

TEST(Draw, RefusesWhileTheCanvasIsHeld) {
  TPictureCollectionItem item = MakeSheetItem(32, 32, 32, 32);
  item.Restore();
  Screen dest;
  // While the surface is locked, all three ways of drawing must throw before they change a pixel,
  // which is checked after the unlock.
  dest.SetLocked(true);
  EXPECT_THROW(item.Draw(dest, 0, 0, 0), std::logic_error);
  EXPECT_THROW(item.DrawRotate(dest, 0, 0, 32, 32, 0, 0.5, 0.5, 0), std::logic_error);
  EXPECT_THROW(item.DrawWaveX(dest, 0, 0, 32, 32, 0, 0, 0, 0), std::logic_error);
  dest.SetLocked(false);
  EXPECT_TRUE(dest.Untouched());
}

TEST(Draw, RestoreRejectsAPictureThatDoesNotMatchItsSize) {
  TPictureCollectionItem item = MakeSheetItem(32, 32, 32, 32);
  // Leaves 1023 pixels for a size that needs 1024. Restore must refuse the sheet and leave it not
  // ready.
  item.Picture.Pixels.pop_back();
  EXPECT_THROW(item.Restore(), std::runtime_error);
  EXPECT_FALSE(item.Ready());
}

TEST(Surface, FillAndCopy) {
  // `c` has as many pixels as `a` but the sides swapped, so the copy must compare width and height
  // and not just the total.
  TDirectDrawSurface a(7, 5), b(7, 5), c(5, 7);
  a.Fill(0x123456);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(a.At(x, y), 0x123456u);
  a.At(6, 4) = 1;
  b.CopyFrom(a);
  EXPECT_EQ(b.At(6, 4), 1u);
  EXPECT_EQ(b.At(0, 0), 0x123456u);
  EXPECT_THROW(c.CopyFrom(a), std::logic_error);
  a.SetLocked(true);
  EXPECT_THROW(a.Fill(0), std::logic_error);
  EXPECT_THROW(a.Canvas(), std::logic_error);  // no text renderer set
}

}  // namespace
