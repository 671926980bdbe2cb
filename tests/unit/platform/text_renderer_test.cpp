// The text renderer: pixel sizes of the game's font sizes, the string cache,
// clipping and colour blending onto the surface.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/surface.h"
#include "platform/text_mask.h"
#include "platform/text_renderer.h"
#include "tests/unit/platform/test_font.h"

namespace {

struct TInk {
  int top = -1, bottom = -1, left = -1, right = -1, lit = 0;
  int Height() const { return lit ? bottom - top + 1 : 0; }
};

// The rows and columns where a drawing left anything but black.
TInk InkOf(const TDirectDrawSurface& s) {
  TInk ink;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.At(x, y) != 0) {
        if (ink.lit++ == 0) ink.top = y, ink.left = x, ink.right = x;
        ink.bottom = y;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
      }
  return ink;
}

struct TTextRendererTest : ::testing::Test {
  TTextRenderer text{TestFont()};
  TDirectDrawSurface surface{ScreenWidth, ScreenHeight};
};

TEST_F(TTextRendererTest, SizesInPointsBecomeTheirPixelHeights) {
  // The line height (TextHeight) is the face's ascent plus descent, which for
  // this face is its em square: the pixel height of the size. A tall kanji's
  // ink fills most of it.
  const struct { int points, pixels; } cases[] = {{10, 13}, {16, 21}, {20, 27}, {32, 43}, {80, 107}, {9, 12}, {0, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    EXPECT_EQ(FontPixelHeight(c.points), c.pixels);
    EXPECT_EQ(text.TextHeight(c.points), c.pixels);
    surface.Fill(0);
    text.Draw(surface, 10, 10, c.points, 0xFFFFFF, false, "修");
    const TInk ink = InkOf(surface);
    EXPECT_GE(ink.Height(), c.pixels * 3 / 4);
    EXPECT_LE(ink.Height(), c.pixels);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + c.pixels - 1);
  }
}

TEST_F(TTextRendererTest, WidthsGrowWithTextAndSizeAndBoundTheInk) {
  EXPECT_EQ(text.TextWidth(20, ""), 0);
  EXPECT_GT(text.TextWidth(20, "ムルカ２"), text.TextWidth(20, "ムルカ"));
  EXPECT_GT(text.TextWidth(40, "ムルカ"), text.TextWidth(20, "ムルカ"));
  text.Draw(surface, 50, 50, 20, 0xFFFFFF, false, "ステージ 12");
  const TInk ink = InkOf(surface);
  EXPECT_GE(ink.left, 50);
  EXPECT_LT(ink.right, 50 + text.TextWidth(20, "ステージ 12"));
}

// A name typed of nothing but zero-width characters is still a line: it has
// no width and draws nothing, and it must never fail the frame that draws it.
TEST_F(TTextRendererTest, ALineWithNoWidthDrawsNothingAndNeverFails) {
  for (const char* line : {"\u200B", "\u200B\u200D\u200B", "\uFEFF"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(text.TextWidth(20, line), 0);
    for (bool solid : {false, true}) {
      surface.Fill(0);
      EXPECT_NO_THROW(text.Draw(surface, 10, 10, 20, 0xFFFFFF, solid, line));
      EXPECT_EQ(InkOf(surface).lit, 0);
    }
  }
}

TEST_F(TTextRendererTest, TheSameTextAtTheSameSizeIsRasterisedOnce) {
  const long start = text.RasterCount();
  text.Draw(surface, 0, 0, 18, 0xFF0000, false, "EditMode");
  EXPECT_EQ(text.RasterCount(), start + 1);
  // Colour, brush, place and measuring change nothing of the mask.
  text.Draw(surface, 100, 200, 18, 0x0000FF, true, "EditMode");
  text.TextWidth(18, "EditMode");
  EXPECT_EQ(text.RasterCount(), start + 1);
  text.Draw(surface, 0, 0, 19, 0xFF0000, false, "EditMode");
  text.Draw(surface, 0, 0, 18, 0xFF0000, false, "DRUG");
  EXPECT_EQ(text.RasterCount(), start + 3);
  text.Draw(surface, 0, 0, 19, 0xFF0000, false, "EditMode");
  EXPECT_EQ(text.RasterCount(), start + 3);
}

TEST_F(TTextRendererTest, DrawingOverTheEdgesIsClippedNotShifted) {
  TDirectDrawSurface whole{ScreenWidth, ScreenHeight};
  text.Draw(whole, 200, 200, 32, 0xFFFFFF, true, "ムルカ２");
  // The same text with its box hanging off each side in turn.
  const struct { int x, y; } places[] = {{-30, 200}, {200, -20}, {620, 200}, {200, 460}, {-30, -20}, {630, 470}};
  for (const auto& p : places) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    surface.Fill(0);
    text.Draw(surface, p.x, p.y, 32, 0xFFFFFF, true, "ムルカ２");
    int compared = 0;
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x) {
        const int wx = x - p.x + 200, wy = y - p.y + 200;
        const bool inBox = wx >= 0 && wy >= 0 && wx < ScreenWidth && wy < ScreenHeight;
        const uint32_t expected = inBox ? whole.At(wx, wy) : 0;
        ASSERT_EQ(surface.At(x, y), expected) << "at " << x << "," << y;
        compared += inBox && expected != 0;
      }
    EXPECT_GT(compared, 0);
  }
  surface.Fill(0);
  text.Draw(surface, 640, 480, 32, 0xFFFFFF, true, "ムルカ２");
  text.Draw(surface, -500, -500, 32, 0xFFFFFF, true, "ムルカ２");
  EXPECT_EQ(InkOf(surface).lit, 0);
}

TEST_F(TTextRendererTest, ColourIsBlendedOverWhatLiesBeneath) {
  surface.Fill(0x0000FF);
  text.Draw(surface, 20, 20, 40, 0xFF0000, false, "■修");
  int fullyRed = 0, blended = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x) {
      const TRGB p = UnpackRGB(surface.At(x, y));
      ASSERT_EQ(p.g, 0);
      ASSERT_NEAR(int(p.r) + int(p.b), 255, 1) << "at " << x << "," << y;
      fullyRed += p.r == 255;
      blended += p.r > 0 && p.r < 255;
    }
  EXPECT_GT(fullyRed, 100);
  EXPECT_GT(blended, 0) << "edges are smoothed";
}

TEST_F(TTextRendererTest, SolidFillsTheWholeTextBoxWithWhite) {
  const std::string s = "1 2 3";
  text.Draw(surface, 40, 30, 10, 0xFF0000, true, s);
  const int w = text.TextWidth(10, s), h = text.TextHeight(10);
  for (int y = 25; y < 30 + h + 5; ++y)
    for (int x = 35; x < 40 + w + 5; ++x) {
      const bool inBox = x >= 40 && x < 40 + w && y >= 30 && y < 30 + h;
      const TRGB p = UnpackRGB(surface.At(x, y));
      if (!inBox) ASSERT_EQ(surface.At(x, y), 0u) << "outside the box at " << x << "," << y;
      else ASSERT_EQ(p.r, 255) << "the box is white or red ink at " << x << "," << y;
    }
  EXPECT_EQ(surface.At(40, 30), 0xFFFFFFu);
}

}  // namespace
