// The surface's text canvas: colour values, brush styles, sizes and the lock
// that a bracket takes and gives back.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/canvas.h"
#include "platform/surface.h"
#include "platform/text_renderer.h"
#include "tests/unit/platform/test_font.h"

namespace {

// The renderer is declared before the surface, so it is destroyed after it and outlives the
// surface that was given its address in SetUp.
struct TCanvasTest : ::testing::Test {
  TTextRenderer text{TestFont()};
  TDirectDrawSurface surface{ScreenWidth, ScreenHeight};
  void SetUp() override { surface.SetTextRenderer(&text); }
  // The middle of a solid square glyph drawn at (100, 100).
  uint32_t SquareCentre(int32_t color) {
    // Fill comes before any text operation because it throws while text holds the surface locked.
    surface.Fill(0);
    TCanvas& c = surface.Canvas();
    c.Brush.Style = bsClear;
    c.Font.Size = 40;
    c.Font.Color = color;
    c.TextOut(100, 100, "■");
    const int w = c.TextWidth("■"), h = c.TextHeight("■");
    // Measuring takes the lock as well as drawing, so the release follows both. Without it, the
    // Fill of the next call would throw.
    c.Release();
    // The centre lies far from the glyph's smoothed edges, so the pixel holds the pure font colour
    // rather than a blend with the black beneath.
    return surface.At(100 + w / 2, 100 + h / 2);
  }
};

TEST_F(TCanvasTest, ColourValuesKeepRedInTheLowestByte) {
  const struct { int32_t value; TRGB rgb; } cases[] = {
      {255, {255, 0, 0}},         {0xFF00, {0, 255, 0}},          {0xFF0000, {0, 0, 255}},
      {0x123456, {0x56, 0x34, 0x12}}, {0xFFFFFF, {255, 255, 255}}, {0x7F0080, {0x80, 0, 0x7F}},
  };
  // In 0x123456 the lowest byte, 0x56, is red and the highest, 0x12, is blue. The mixed values
  // catch a swap that white would hide.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(UnpackRGB(SquareCentre(c.value)), c.rgb);
  }
}

TEST_F(TCanvasTest, SolidBrushIsWhiteAndStaysWhiteAfterClear) {
  TCanvas& c = surface.Canvas();
  EXPECT_EQ(c.Brush.Style, bsSolid) << "a new canvas has a solid brush";
  c.Font.Size = 18;
  c.Font.Color = 0xFF0000;  // blue
  const int w = c.TextWidth("DRUG"), h = c.TextHeight("DRUG");
  c.Release();
  // 18 points times 4/3 gives 24 pixels.
  EXPECT_EQ(h, 24);
  // Probes the box at its first and last pixel, then one column and one row beyond it. The lambda
  // ends with a release so that its own Fill works when it is called again.
  auto whiteBoxDrawn = [&] {
    surface.Fill(0);
    c.TextOut(500, 0, "DRUG");
    // Column 500 + w is read below, so it has to lie on the surface.
    EXPECT_LT(500 + w, ScreenWidth);
    bool white = surface.At(500, 0) == 0xFFFFFF && surface.At(500 + w - 1, h - 1) == 0xFFFFFF;
    bool outside = surface.At(500 + w, 0) == 0 && surface.At(500, h) == 0;
    c.Release();
    return white && outside;
  };
  EXPECT_TRUE(whiteBoxDrawn());
  c.Brush.Style = bsClear;
  surface.Fill(0);
  c.TextOut(500, 0, "DRUG");
  c.Release();
  EXPECT_EQ(surface.At(500, 0), 0u) << "no box with a clear brush";
  c.Brush.Style = bsSolid;
  EXPECT_TRUE(whiteBoxDrawn());
}

TEST_F(TCanvasTest, SizeZeroStillShowsText) {
  TCanvas& c = surface.Canvas();
  c.Font.Size = 0;
  c.Font.Color = 0xFFFFFF;
  c.Brush.Style = bsClear;
  c.TextOut(0, 0, "ムルカ");
  c.Release();
  // Rows are scanned downwards, so the last assignment to lowest is the bottom lit row. Size 0
  // gives a 12-pixel line, whose rows are 0 to 11.
  int lit = 0, lowest = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x)
      if (surface.At(x, y)) ++lit, lowest = y;
  EXPECT_GT(lit, 20);
  EXPECT_LT(lowest, 12);
  EXPECT_EQ(c.TextHeight("x"), 12);
}

TEST_F(TCanvasTest, TextLocksTheSurfaceUntilRelease) {
  TCanvas& c = surface.Canvas();
  // Taking the canvas does not lock the surface; the first text operation does.
  EXPECT_FALSE(surface.Locked());
  c.TextOut(0, 0, "Title");
  EXPECT_TRUE(surface.Locked());
  EXPECT_THROW(surface.Fill(0), std::logic_error);
  c.Release();
  EXPECT_FALSE(surface.Locked());
  c.TextWidth("Title");
  EXPECT_TRUE(surface.Locked()) << "measuring is a text operation too";
  c.Release();
}

TEST_F(TCanvasTest, ABracketReleasesAlsoWhenItsBlockFails) {
  try {
    TCanvasBracket canvas(surface);
    canvas->Font.Size = 20;
    canvas->TextOut(10, 10, "やったゾボ！");
    EXPECT_TRUE(surface.Locked());
    // The throw leaves the block without an explicit release, so only the bracket's destructor can
    // unlock the surface before the handler runs.
    throw std::runtime_error("a failing scene block");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(surface.Locked());
  // The canvas and its settings outlive the bracket.
  EXPECT_EQ(surface.Canvas().Font.Size, 20);
}

}  // namespace
