// Wave-distorted sprite drawing: rows scaled and shifted by a sine offset.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/image_list.h"
#include "tests/unit/platform/draw_fixture.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// A sheet of two w x h patterns side by side; tests draw pattern 1.
TPictureCollectionItem MakeItem(int w, int h) {
  TPictureCollectionItem item = MakeSheetItem(2 * w, h, w, h);
  item.Restore();
  return item;
}

// Checks that surface row y + j shows pattern row floor(j*h/H) of pattern 1,
// scaled to W and starting at column left (clipped), and nothing else.
void ExpectRow(const Screen& dest, int left, int y, int j, int W, int H, int w, int h) {
  int drawn = 0;
  for (int c = 0; c < W; ++c) {
    int sx = left + c;
    if (sx < 0 || sx >= dest.Width()) continue;
    ASSERT_EQ(dest.At(sx, y + j), SheetPixel(w + c * w / W, j * h / H))
        << "row " << j << " column " << c;
    ++drawn;
  }
  EXPECT_EQ(dest.TouchedInRow(y + j), drawn) << "row " << j;
}

TEST(DrawWaveX, AmplitudeZeroIsAPlainScaledDraw) {
  struct Case { int w, h, W, H; } cases[] = {
      {32, 32, 80, 48},   // stretched by a ratio that is not whole
      {32, 32, 20, 13},   // shrunk
      {200, 100, 440, 180},
      {5, 3, 5, 3},
  };
  for (auto& c : cases) {
    TPictureCollectionItem item = MakeItem(c.w, c.h);
    Screen dest;
    item.DrawWaveX(dest, 17, 9, c.W, c.H, 1, 0, 37, 99);
    for (int j = 0; j < c.H; ++j) ExpectRow(dest, 17, 9, j, c.W, c.H, c.w, c.h);
    EXPECT_EQ(dest.Touched(), c.W * c.H);
  }
}

TEST(DrawWaveX, WavelengthZeroShiftsEveryRowAlike) {
  TPictureCollectionItem item = MakeItem(32, 32);
  struct Case { int amplitude, phase, shift; } cases[] = {
      {10, 64, 10},     // a quarter turn: the full amplitude
      {10, 0, 0},
      {10, 32, 7},      // 10 * sin(pi/4) = 7.07
      {-7, 192, 7},
      {20, -64, -20},   // negative phases wrap
      {12, 300, 11},    // 300 wraps to 44: 12 * sin(2 pi 44 / 256) = 10.58
      {100, 21, 49},    // 100 * sin(2 pi 21 / 256) = 49.29
  };
  for (auto& c : cases) {
    Screen dest;
    item.DrawWaveX(dest, 200, 100, 32, 40, 1, c.amplitude, 0, c.phase);
    for (int j = 0; j < 40; ++j) ExpectRow(dest, 200 + c.shift, 100, j, 32, 40, 32, 32);
  }
}

TEST(DrawWaveX, Wavelength256IsOneSineCyclePer256Rows) {
  TPictureCollectionItem item = MakeItem(8, 64);
  const int amplitude = 40;
  for (int wavelength : {256, -256}) {
    Screen dest;
    item.DrawWaveX(dest, 100, 0, 8, 480, 1, amplitude, wavelength, 0);
    const int sign = wavelength > 0 ? 1 : -1;
    const int rows[][2] = {{0, 0}, {64, 40}, {128, 0}, {192, -40}, {256, 0}, {320, 40}, {32, 28}};
    for (auto& r : rows) ExpectRow(dest, 100 + sign * r[1], 0, r[0], 8, 480, 8, 64);
  }
}

TEST(DrawWaveX, StepTruncatesTowardZero) {
  // wavelength 100: turn = 167772, so row 50 is at k = trunc(127.99) = 127,
  // not half a turn; wavelength -100 gives trunc(-127.99) = -127, i.e. 129.
  TPictureCollectionItem item = MakeItem(8, 8);
  struct Case { int wavelength, phase, row, shift; } cases[] = {
      {100, 0, 50, 1},    // 40 * sin(2 pi 127 / 256) = 0.98
      {-100, 0, 50, -1},
      {100, 128, 50, -1}, // phase adds half a turn: k = 255
      {3, 0, 1, 35},      // turn 5592405: row 1 at k = 85, 40 * sin = 34.79
  };
  for (auto& c : cases) {
    Screen dest;
    item.DrawWaveX(dest, 300, 0, 8, 100, 1, 40, c.wavelength, c.phase);
    ExpectRow(dest, 300 + c.shift, 0, c.row, 8, 100, 8, 8);
  }
}

TEST(DrawWaveX, RowsShiftedOffTheSurfaceAreSkippedAndLaterRowsDrawn) {
  TPictureCollectionItem item = MakeItem(32, 32);
  Screen dest;
  // Left edge at -40 + shift: rows with shift <= 8 lie wholly off the left.
  item.DrawWaveX(dest, -40, 10, 32, 256, 1, 50, 256, 0);
  for (int j = 0; j < 256; ++j) {
    int shift = int(std::lround(50 * std::sin(2 * Pi * j / 256)));
    if (shift <= 8) {
      EXPECT_EQ(dest.TouchedInRow(10 + j), 0) << "row " << j;
    } else {
      ExpectRow(dest, -40 + shift, 10, j, 32, 256, 32, 32);
    }
  }
  EXPECT_EQ(dest.TouchedInRow(10), 0);   // the first row is off
  EXPECT_EQ(dest.TouchedInRow(74), 32);  // row 64 is on, shifted 50 to 10..41
}

TEST(DrawWaveX, ClipsRowsAboveAndBelow) {
  TPictureCollectionItem item = MakeItem(16, 16);
  Screen dest;
  item.DrawWaveX(dest, 0, -100, 16, 160, 1, 0, 0, 0);
  for (int j = 100; j < 160; ++j) ExpectRow(dest, 0, -100, j, 16, 160, 16, 16);
  EXPECT_EQ(dest.Touched(), 16 * 60);

  Screen low;
  item.DrawWaveX(low, 0, 470, 16, 160, 1, 0, 0, 0);
  for (int j = 0; j < 10; ++j) ExpectRow(low, 0, 470, j, 16, 160, 16, 16);
  EXPECT_EQ(low.Touched(), 16 * 10);
}

TEST(DrawWaveX, GuardsAndTransparency) {
  TPictureCollectionItem item = MakeItem(16, 16);
  Screen dest;
  item.DrawWaveX(dest, 0, 0, 0, 16, 1, 3, 10, 0);
  item.DrawWaveX(dest, 0, 0, 16, 0, 1, 3, 10, 0);
  item.DrawWaveX(dest, 0, 0, -16, 16, 1, 3, 10, 0);
  item.DrawWaveX(dest, 0, 0, 16, 16, 2, 3, 10, 0);
  item.DrawWaveX(dest, 0, 0, 16, 16, -1, 3, 10, 0);
  EXPECT_EQ(dest.Touched(), 0);

  item.Transparent = true;
  item.TransparentColor = SheetColor(16 + 3, 5);
  item.Restore();
  item.DrawWaveX(dest, 0, 0, 32, 32, 1, 0, 0, 0);  // doubled: the key pixel covers 2x2
  EXPECT_EQ(dest.At(6, 10), Background);
  EXPECT_EQ(dest.At(7, 11), Background);
  EXPECT_EQ(dest.At(8, 10), SheetPixel(20, 5));
  EXPECT_EQ(dest.Touched(), 32 * 32 - 4);
}

TEST(DrawWaveX, ExtremeArgumentsStayInsideTheSurface) {
  TPictureCollectionItem item = MakeItem(32, 32);
  Screen dest;
  // A million square: only the surface's rows and columns are visited.
  item.DrawWaveX(dest, 0, 0, 1000000, 1000000, 1, 0, 7, 3);
  EXPECT_EQ(dest.At(0, 0), SheetPixel(32, 0));
  EXPECT_EQ(dest.At(639, 479), SheetPixel(32, 0));
  EXPECT_EQ(dest.Touched(), 640 * 480);

  Screen off;
  item.DrawWaveX(off, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 1, 0, 1, INT32_MIN);
  item.DrawWaveX(off, INT32_MAX, 0, INT32_MAX, 480, 1, 0, -1, INT32_MAX);
  EXPECT_EQ(off.Touched(), 0);

  Screen far;  // a huge amplitude moves rows far off, never wraps them back
  item.DrawWaveX(far, 300, 0, 32, 480, 1, INT32_MAX, 0, 64);
  item.DrawWaveX(far, 300, 0, 32, 480, 1, INT32_MIN, 0, 64);
  EXPECT_EQ(far.Touched(), 0);
}

}  // namespace
