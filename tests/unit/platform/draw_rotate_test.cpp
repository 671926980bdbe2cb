// Rotated and scaled sprite drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/image_list.h"
#include "tests/unit/platform/draw_fixture.h"

namespace {

// A 64x32 sheet of two 32x32 patterns; pattern 1 is the one drawn, so a
// wrong pattern origin shows.
TPictureCollectionItem MakeItem() {
  TPictureCollectionItem item = MakeSheetItem(64, 32, 32, 32);
  item.Restore();
  return item;
}

#define EXPECT_SAME_PICTURE(a, b)                                          \
  do {                                                                     \
    int badX, badY;                                                        \
    EXPECT_TRUE((a).SameAs((b), badX, badY)) << "differs at " << badX << "," << badY; \
  } while (0)

TEST(DrawRotate, AngleZeroAtPatternSizeIsAPlainDrawAroundTheCentre) {
  TPictureCollectionItem item = MakeItem();
  for (bool transparent : {false, true}) {
    item.Transparent = transparent;
    item.TransparentColor = SheetColor(40, 3);  // one pixel of pattern 1
    item.Restore();
    const int at[][2] = {{100, 80}, {0, 0}, {639, 479}, {-10, 200}};
    for (auto& p : at) {
      Screen rotated, plain;
      item.DrawRotate(rotated, p[0], p[1], 32, 32, 1, 0.5, 0.5, 0);
      item.Draw(plain, p[0] - 16, p[1] - 16, 1);
      EXPECT_SAME_PICTURE(rotated, plain);
    }
  }
}

TEST(DrawRotate, FullTurnsEqualAngleZero) {
  TPictureCollectionItem item = MakeItem();
  Screen zero;
  item.DrawRotate(zero, 200, 200, 48, 40, 1, 0.5, 0.5, 0);
  ASSERT_GT(zero.Touched(), 0);
  for (int angle : {256, 512, -256}) {
    Screen turned;
    item.DrawRotate(turned, 200, 200, 48, 40, 1, 0.5, 0.5, angle);
    EXPECT_SAME_PICTURE(turned, zero);
  }
}

TEST(DrawRotate, QuarterTurnPutsTheTopEdgeOnTheRight) {
  TPictureCollectionItem item = MakeItem();
  const int x = 300, y = 200;
  Screen dest;
  item.DrawRotate(dest, x, y, 32, 32, 1, 0.5, 0.5, 64);
  // Turned clockwise: pattern pixel (c, r) lands at (x + 16 - r, y - 16 + c).
  for (int r = 0; r < 32; ++r)
    for (int c = 0; c < 32; ++c)
      ASSERT_EQ(dest.At(x + 16 - r, y - 16 + c), SheetPixel(32 + c, r)) << c << "," << r;
  EXPECT_EQ(dest.Touched(), 32 * 32);
  // so the top edge is the rightmost column, read top to bottom
  EXPECT_EQ(dest.At(x + 16, y - 16), SheetPixel(32, 0));
  EXPECT_EQ(dest.At(x + 16, y + 15), SheetPixel(63, 0));
}

TEST(DrawRotate, HalfTurnAndNegativeQuarterTurn) {
  TPictureCollectionItem item = MakeItem();
  const int x = 300, y = 200;
  Screen half, back;
  item.DrawRotate(half, x, y, 32, 32, 1, 0.5, 0.5, 128);
  item.DrawRotate(back, x, y, 32, 32, 1, 0.5, 0.5, -64);
  for (int r = 0; r < 32; ++r)
    for (int c = 0; c < 32; ++c) {
      ASSERT_EQ(half.At(x + 16 - c, y + 16 - r), SheetPixel(32 + c, r)) << c << "," << r;
      // a quarter turn anticlockwise: (c, r) lands at (x - 16 + r, y + 16 - c)
      ASSERT_EQ(back.At(x - 16 + r, y + 16 - c), SheetPixel(32 + c, r)) << c << "," << r;
    }
  EXPECT_EQ(half.Touched(), 32 * 32);
  EXPECT_EQ(back.Touched(), 32 * 32);
}

TEST(DrawRotate, CentreArgumentsPlaceThatPointOfTheScaledImage) {
  TPictureCollectionItem item = MakeItem();
  {
    Screen dest;  // top-left at (x, y), doubled in size
    item.DrawRotate(dest, 50, 60, 64, 64, 1, 0.0, 0.0, 0);
    for (int j = 0; j < 64; ++j)
      for (int i = 0; i < 64; ++i) ASSERT_EQ(dest.At(50 + i, 60 + j), SheetPixel(32 + i / 2, j / 2));
    EXPECT_EQ(dest.Touched(), 64 * 64);
  }
  {
    Screen dest;  // bottom-right corner at (x, y)
    item.DrawRotate(dest, 50, 60, 32, 32, 1, 1.0, 1.0, 0);
    EXPECT_EQ(dest.At(49, 59), SheetPixel(63, 31));
    EXPECT_EQ(dest.At(18, 28), SheetPixel(32, 0));
    EXPECT_EQ(dest.At(50, 60), Background);
    EXPECT_EQ(dest.Touched(), 32 * 32);
  }
}

TEST(DrawRotate, ZeroSizeOrBadPatternDrawsNothing) {
  TPictureCollectionItem item = MakeItem();
  Screen dest;
  item.DrawRotate(dest, 100, 100, 0, 32, 1, 0.5, 0.5, 10);
  item.DrawRotate(dest, 100, 100, 32, 0, 1, 0.5, 0.5, 10);
  item.DrawRotate(dest, 100, 100, 32, 32, -1, 0.5, 0.5, 10);
  item.DrawRotate(dest, 100, 100, 32, 32, 2, 0.5, 0.5, 10);
  item.DrawRotate(dest, 100, 100, 32, 32, 1, NAN, 0.5, 10);
  item.Finalize();
  item.DrawRotate(dest, 100, 100, 32, 32, 1, 0.5, 0.5, 10);
  EXPECT_EQ(dest.Touched(), 0);
}

TEST(DrawRotate, TransparentPixelsAreLeftOut) {
  TPictureCollectionItem item = MakeItem();
  item.Transparent = true;
  item.TransparentColor = SheetColor(32, 0);
  item.Restore();
  Screen dest;
  item.DrawRotate(dest, 300, 200, 32, 32, 1, 0.5, 0.5, 64);
  EXPECT_EQ(dest.At(316, 184), Background);  // where (0, 0) of the pattern lands
  EXPECT_EQ(dest.At(316, 185), SheetPixel(33, 0));
  EXPECT_EQ(dest.Touched(), 32 * 32 - 1);
}

TEST(DrawRotate, HugeTargetIsClippedToTheSurface) {
  TPictureCollectionItem item = MakeItem();
  Screen dest;
  // A million pixels wide: every surface pixel samples the pattern's middle.
  item.DrawRotate(dest, 320, 240, 1000000, 1000000, 1, 0.5, 0.5, 0);
  EXPECT_EQ(dest.At(0, 0), SheetPixel(32 + 15, 15));
  EXPECT_EQ(dest.At(639, 479), SheetPixel(32 + 16, 16));
  EXPECT_EQ(dest.Touched(), 640 * 480);

  Screen far;  // a centre far off the surface leaves it alone
  item.DrawRotate(far, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, 1, 0.0, 0.0, 37);
  item.DrawRotate(far, 320, 240, 32, 32, 1, 1e12, -1e12, 37);
  EXPECT_EQ(far.Touched(), 0);
}

TEST(DrawRotate, EveryDrawnPixelIsInsideTheMappedImage) {
  // At an odd angle each touched pixel must map back into the pattern and
  // carry the pixel at (floor u, floor v).
  TPictureCollectionItem item = MakeItem();
  const int x = 320, y = 240, W = 80, H = 48, angle = 23;
  Screen dest;
  item.DrawRotate(dest, x, y, W, H, 1, 0.25, 0.75, angle);
  const double t = 2 * 3.14159265358979323846 * angle / 256;
  int drawn = 0;
  for (int py = 0; py < 480; ++py)
    for (int px = 0; px < 640; ++px) {
      double u = 0.25 * 32 + 32.0 / W * ((px - x) * std::cos(t) + (py - y) * std::sin(t));
      double v = 0.75 * 32 + 32.0 / H * (-(px - x) * std::sin(t) + (py - y) * std::cos(t));
      bool inside = u >= 0 && u < 32 && v >= 0 && v < 32;
      // a position within a hair of a whole number may go either way with
      // rounding of the sine table
      auto nearWhole = [](double t) { return std::abs(t - std::round(t)) < 1e-9; };
      if (nearWhole(u) || nearWhole(v)) continue;
      uint32_t expected = inside ? SheetPixel(32 + int(u), int(v)) : Background;
      ASSERT_EQ(dest.At(px, py), expected) << px << "," << py;
      drawn += inside;
    }
  EXPECT_GT(drawn, W * H * 9 / 10);
}

}  // namespace
