// Large text (the ending's growing banner): measured and drawn in proportion
// from one rasterisation, and the string cache bounded by its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/surface.h"
#include "platform/text_mask.h"
#include "platform/text_renderer.h"
#include "tests/unit/platform/test_font.h"

namespace {

struct TInkBox {
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  bool Empty() const { return right < 0; }
};

TInkBox InkOf(const TDirectDrawSurface& s) {
  TInkBox box;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.At(x, y) != 0) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

const std::string BannerText = "修行完了";

struct TLargeText : ::testing::Test {
  TTextRenderer text{TestFont()};
  TDirectDrawSurface surface{ScreenWidth, ScreenHeight};
};

TEST_F(TLargeText, MetricsGrowInProportionWithTheSize) {
  const int w120 = text.TextWidth(120, BannerText), h120 = text.TextHeight(120);
  for (int points : {121, 200, 333, 509}) {
    const double scale = FontPixelHeight(points) / double(FontPixelHeight(120));
    EXPECT_NEAR(text.TextWidth(points, BannerText), w120 * scale, 1.0) << points;
    EXPECT_NEAR(text.TextHeight(points), h120 * scale, 1.0) << points;
  }
  // Growing by one point never shrinks the banner.
  int lastWidth = 0;
  for (int points = 1; points <= 509; ++points) {
    const int width = text.TextWidth(points, BannerText);
    EXPECT_GE(width, lastWidth) << points;
    lastWidth = width;
  }
}

TEST_F(TLargeText, AGrowingBannerIsRasterisedOnceAndDrawnToScale) {
  text.Draw(surface, 0, 0, 121, 0xFFFFFF, false, BannerText);
  const long rastersAfterFirst = text.RasterCount();
  for (int points = 122; points <= 400; ++points) {
    surface.Fill(0);
    const int width = text.TextWidth(points, BannerText);
    const int height = text.TextHeight(points);
    // Centred on (320, 200) as the ending draws it.
    const int x = 320 - width / 2, y = 200 - height / 2;
    text.Draw(surface, x, y, points, 0xFFFFFF, false, BannerText);
    const TInkBox ink = InkOf(surface);
    ASSERT_FALSE(ink.Empty()) << points;
    // The ink stays inside the text box (clipped to the screen) and, while
    // the box fits the screen, fills most of its width.
    EXPECT_GE(ink.left, std::max(0, x)) << points;
    EXPECT_LE(ink.right, std::min(639, x + width)) << points;
    if (x >= 0) EXPECT_GT(ink.right - ink.left, width * 8 / 10) << points;
  }
  EXPECT_EQ(text.RasterCount(), rastersAfterFirst);
}

TEST_F(TLargeText, HugeMasksDoNotPileUpInTheCache) {
  text.Draw(surface, 0, 0, 20, 0xFFFFFF, false, "first");
  const long before = text.RasterCount();
  // Many different screen-wide strings at the largest raster height push the
  // first one out by their bytes long before their count reaches the limit.
  for (int i = 0; i < 120; ++i)
    text.Draw(surface, 0, 0, 120, 0xFFFFFF, false, "WIDE STRING NUMBER " + std::to_string(i) + " IIIIIIIII");
  const long afterWide = text.RasterCount();
  text.Draw(surface, 0, 0, 20, 0xFFFFFF, false, "first");
  EXPECT_EQ(text.RasterCount(), afterWide + 1) << "the first string should have been evicted";
  EXPECT_EQ(afterWide - before, 120);
}

}  // namespace
