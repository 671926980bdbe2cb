// Rotated and scaled sprite drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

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


// The rotated draw as every pixel's u and v in double precision, written
// out plainly: the picture the stepped draw must give exactly.
struct TReferenceRotate {
  double Sine[256];
  TReferenceRotate() {
    for (int i = 0; i < 256; ++i) Sine[i] = std::sin(2.0 * std::numbers::pi * i / 256.0);
    Sine[0] = 0.0, Sine[64] = 1.0, Sine[128] = 0.0, Sine[192] = -1.0;
  }

  void Draw(const TPictureCollectionItem& item, TDirectDrawSurface& dest, int x, int y, int width,
            int height, int pattern, double centerX, double centerY, int angle) const {
    if (width == 0 || height == 0 || !std::isfinite(centerX) || !std::isfinite(centerY)) return;
    const int64_t pw = item.PatternWidth, ph = item.PatternHeight;
    const int64_t columns = (item.Picture.Width - pw) / (pw + item.SkipWidth) + 1;
    const int64_t left = pattern % columns * (pw + item.SkipWidth);
    const int64_t top = pattern / columns * (ph + item.SkipHeight);
    const double cosA = Sine[uint8_t(angle + 64)], sinA = Sine[uint8_t(angle)];
    const double W = width, H = height, w = double(pw), h = double(ph);
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (double p : {0.0, W})
      for (double q : {0.0, H}) {
        double dx = p - centerX * W, dy = q - centerY * H;
        double sx = x + dx * cosA - dy * sinA, sy = y + dx * sinA + dy * cosA;
        minX = std::min(minX, sx), maxX = std::max(maxX, sx);
        minY = std::min(minY, sy), maxY = std::max(maxY, sy);
      }
    double fx0 = std::max(std::ceil(minX - 1e-9), 0.0);
    double fx1 = std::min(std::floor(maxX + 1e-9), double(dest.Width() - 1));
    double fy0 = std::max(std::ceil(minY - 1e-9), 0.0);
    double fy1 = std::min(std::floor(maxY + 1e-9), double(dest.Height() - 1));
    if (!(fx0 <= fx1 && fy0 <= fy1)) return;
    const double su = w / W, sv = h / H, cu = centerX * w, cv = centerY * h;
    const TRGB key = item.TransparentColor;
    for (int py = int(fy0); py <= int(fy1); ++py) {
      const double rowU = (py - double(y)) * sinA, rowV = (py - double(y)) * cosA;
      for (int px = int(fx0); px <= int(fx1); ++px) {
        const double dx = px - double(x);
        const double u = cu + su * (dx * cosA + rowU);
        const double v = cv + sv * (rowV - dx * sinA);
        if (!(u >= 0 && u < w && v >= 0 && v < h)) continue;
        const TRGB pixel = item.Picture.Pixels[size_t((top + int64_t(v)) * item.Picture.Width + left + int64_t(u))];
        if (item.Transparent && pixel == key) continue;
        dest.At(px, py) = PackRGB(pixel);
      }
    }
  }
};

// Both draws onto surfaces of Background, compared and put back within
// the rectangle the image can reach.
struct TRotateComparison {
  TReferenceRotate Reference;
  TDirectDrawSurface Expected, Actual;
  TRotateComparison(int w, int h) : Expected(w, h), Actual(w, h) {
    Expected.Fill(Background);
    Actual.Fill(Background);
  }

  // How many pixels the reference drew.
  int Check(const TPictureCollectionItem& item, int x, int y, int width, int height, int pattern,
            double centerX, double centerY, int angle) {
    Reference.Draw(item, Expected, x, y, width, height, pattern, centerX, centerY, angle);
    item.DrawRotate(Actual, x, y, width, height, pattern, centerX, centerY, angle);
    // The farthest corner of the image from (x, y).
    const double reach = std::max(std::abs(centerX), std::abs(1 - centerX)) * std::abs(width) +
                         std::max(std::abs(centerY), std::abs(1 - centerY)) * std::abs(height) + 2;
    const int x0 = int(std::clamp(x - reach, 0.0, double(Expected.Width())));
    const int x1 = int(std::clamp(x + reach, 0.0, double(Expected.Width())));
    const int y0 = int(std::clamp(y - reach, 0.0, double(Expected.Height())));
    const int y1 = int(std::clamp(y + reach, 0.0, double(Expected.Height())));
    int differing = 0, firstX = -1, firstY = -1, drawn = 0;
    for (int py = y0; py < y1; ++py)
      for (int px = x0; px < x1; ++px) {
        if (Expected.At(px, py) != Actual.At(px, py) && differing++ == 0) firstX = px, firstY = py;
        drawn += Expected.At(px, py) != Background;
        Expected.At(px, py) = Actual.At(px, py) = Background;
      }
    EXPECT_EQ(differing, 0) << "first at " << firstX << "," << firstY << " drawing at " << x << "," << y
                            << " size " << width << "x" << height << " pattern " << pattern << " centre "
                            << centerX << "," << centerY << " angle " << angle;
    return drawn;
  }
};

TEST(DrawRotate, EveryAngleAndSizeOfTheDissolvingTargetsPicksThePlainFormulasPixels) {
  // The play board's targets: 32x32 patterns of a 128x32 sheet with a key
  // colour, drawn around a cell's centre at 80 - t pixels, turned by t.
  TPictureCollectionItem item = MakeSheetItem(128, 32, 32, 32);
  item.Transparent = true;
  item.TransparentColor = SheetColor(70, 9);
  item.Restore();
  TRotateComparison screens(ScreenWidth, ScreenHeight);
  for (int t = 0; t < 80; ++t) {
    // Whole on the surface the target covers its area but for the key pixel
    // and its rim; at the edges it is clipped.
    const int size = 80 - t;
    EXPECT_GE(screens.Check(item, 9 * 32 + 16, 7 * 32 + 16, size, size, t / 20, 0.5, 0.5, t), (size - 2) * (size - 2) - 4);
    for (int col : {0, 1, 18, 19})
      for (int row : {0, 1, 13, 14}) screens.Check(item, col * 32 + 16, row * 32 + 16, size, size, t / 20, 0.5, 0.5, t);
  }
  // Beyond the game's own: every angle at many sizes, and the sides apart.
  for (int angle = 0; angle < 256; ++angle)
    for (int size : {1, 2, 3, 5, 8, 13, 16, 21, 31, 32, 33, 47, 64, 79, 80}) {
      screens.Check(item, 320, 240, size, size, angle % 4, 0.5, 0.5, angle);
      screens.Check(item, 321, 239, size, 81 - size, 3 - angle % 4, 0.5, 0.5, angle);
    }
}

TEST(DrawRotate, RandomDrawsPickThePlainFormulasPixels) {
  // Odd patterns with gaps, any size, sign, centre, angle and place, some
  // far off the surface or turned about a far point.
  TPictureCollectionItem item = MakeSheetItem(100, 61, 27, 19);
  item.SkipWidth = 3;
  item.SkipHeight = 2;
  item.TransparentColor = SheetColor(31, 22);
  item.Restore();
  ASSERT_EQ(item.PatternCount(), 9);
  TRotateComparison screens(160, 120);
  std::mt19937 random(20261218);
  auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  for (int i = 0; i < 6000; ++i) {
    item.Transparent = i % 2;
    int width = between(-150, 150), height = between(-150, 150);
    if (i % 5 == 0) width = between(1, 4), height = between(1, 4);
    double centerX = real(-1.5, 2.5), centerY = real(-1.5, 2.5);
    if (i % 7 == 0) centerX = between(-2, 4) / 2.0, centerY = between(-2, 4) / 4.0;
    if (i % 97 == 0) centerX = real(-40, 40);
    int x = between(-100, 260), y = between(-100, 220);
    int angle = between(-1000, 1000);
    if (i % 11 == 0) {
      // Turned about a point far outside the image, the image still on
      // the surface.
      centerX = real(16, 20) * (i % 2 ? 1 : -1);
      x = int(std::lround(centerX * width)) + between(-20, 180);
      angle = between(-3, 3);
    }
    if (i % 89 == 0) x = between(20000, 40000);
    screens.Check(item, x, y, width, height, between(0, 8), centerX, centerY, angle);
  }
}


TEST(DrawRotate, DrawsThatDifferInOneArgumentAreNeverTakenForOneAnother) {
  // Each set of arguments is drawn in turn with the others, again and again
  // at other places, so a shape kept for one would show in another's place.
  TPictureCollectionItem item = MakeSheetItem(128, 32, 32, 32);
  item.Transparent = true;
  item.TransparentColor = SheetColor(40, 3);
  item.Restore();
  struct TArgs {
    const char* Differs;
    int Width, Height, Pattern;
    double CenterX, CenterY;
    int Angle;
  };
  const TArgs cases[] = {
      {"nothing", 50, 50, 1, 0.5, 0.5, 30},     {"width", 51, 50, 1, 0.5, 0.5, 30},
      {"height", 50, 49, 1, 0.5, 0.5, 30},      {"pattern", 50, 50, 2, 0.5, 0.5, 30},
      {"centre x", 50, 50, 1, 0.25, 0.5, 30},   {"centre y", 50, 50, 1, 0.5, 0.75, 30},
      {"angle", 50, 50, 1, 0.5, 0.5, 31},       {"angle's turn", 50, 50, 1, 0.5, 0.5, 30 + 128},
      {"width's sign", -50, 50, 1, 0.5, 0.5, 30},
  };
  TRotateComparison screens(ScreenWidth, ScreenHeight);
  for (int round = 0; round < 3; ++round)
    for (const TArgs& c : cases) {
      SCOPED_TRACE(c.Differs);
      EXPECT_GT(screens.Check(item, 100 + 60 * round, 120 + 50 * round, c.Width, c.Height, c.Pattern, c.CenterX,
                              c.CenterY, c.Angle), 1000);
    }
  // The key colour drawn once transparency is off, and left out again.
  for (bool transparent : {false, true}) {
    item.Transparent = transparent;
    EXPECT_GT(screens.Check(item, 300, 200, 50, 50, 1, 0.5, 0.5, 30), 1000);
  }
  // The sheet cut anew, and its pattern size changed after cutting: the same
  // arguments now show other pixels.
  for (TRGB& pixel : item.Picture.Pixels) pixel.r = 2;
  item.Restore();
  EXPECT_GT(screens.Check(item, 300, 200, 50, 50, 1, 0.5, 0.5, 30), 1000);
  item.PatternWidth = 24;
  EXPECT_GT(screens.Check(item, 300, 200, 50, 50, 1, 0.5, 0.5, 30), 1000);
}

}  // namespace
