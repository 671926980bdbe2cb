// The sixteen built-in sheets as the image list receives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "assets/catalogue.h"

namespace {

struct TSheetRow {
  const char* name;
  int pw, ph, sw, sh, bits, patterns;
  bool transparent;
  TRGB key;
  bool systemMemory;
};

// The catalogue table of the game, row by row.
const TSheetRow SheetRows[SheetCount] = {
    {"Tiles", 32, 32, 160, 32, 8, 5, true, {0, 0, 0}, true},
    {"Drop", 32, 32, 128, 32, 8, 4, true, {0, 0, 0}, true},
    {"Hazard", 32, 32, 128, 32, 8, 4, true, {0, 255, 0}, true},
    {"Target", 32, 32, 128, 32, 8, 4, true, {51, 255, 51}, true},
    {"Burst", 32, 32, 128, 32, 8, 4, true, {0, 0, 0}, true},
    {"ResetButton", 64, 32, 128, 32, 8, 2, false, {}, true},
    {"TitleButton", 64, 32, 128, 32, 24, 2, false, {}, true},
    {"Logo", 200, 100, 200, 100, 8, 1, false, {}, true},
    {"START", 64, 32, 128, 32, 8, 2, false, {}, true},
    {"EDIT", 64, 32, 128, 32, 8, 2, false, {}, true},
    {"RIGHT", 64, 21, 128, 21, 8, 2, false, {}, false},
    {"LEFT", 64, 21, 128, 21, 8, 2, false, {}, false},
    {"CellCursor", 32, 32, 64, 32, 4, 2, true, {0, 0, 0}, true},
    {"LOAD", 64, 32, 128, 32, 8, 2, false, {}, true},
    {"SAVE", 64, 32, 128, 32, 8, 2, false, {}, true},
    {"Pointer", 12, 24, 12, 24, 4, 1, true, {0, 255, 0}, false},
};

const std::vector<TRGB> Vga16 = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                  {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                  {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                  {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

bool InCube(TRGB c) { return c.r % 51 == 0 && c.g % 51 == 0 && c.b % 51 == 0; }
bool InVga(TRGB c) { return std::find(Vga16.begin(), Vga16.end(), c) != Vga16.end(); }

class SheetCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadImageList(list); }
  TDXImageList list;

  TRGB Pixel(int sheet, int pattern, int x, int y) {
    const TPictureCollectionItem& item = list.Items[sheet];
    const TBitmap& p = item.Picture;
    return p.Pixels[size_t(y) * p.Width + pattern * item.PatternWidth + x];
  }
  // How many pixels of a pattern are drawn (not the transparent colour).
  int DrawnPixels(int sheet, int pattern) {
    const TPictureCollectionItem& item = list.Items[sheet];
    int drawn = 0;
    for (int y = 0; y < item.PatternHeight; ++y)
      for (int x = 0; x < item.PatternWidth; ++x)
        drawn += !(item.Transparent && Pixel(sheet, pattern, x, y) == item.TransparentColor);
    return drawn;
  }
};

TEST_F(SheetCatalogueTest, EveryItemMatchesItsRowAndDecodesToItsSize) {
  ASSERT_EQ(list.Items.Count(), SheetCount);
  for (int i = 0; i < SheetCount; ++i) {
    const TSheetRow& row = SheetRows[i];
    const TPictureCollectionItem& item = list.Items[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(item.Name, row.name);
    EXPECT_STREQ(SheetCatalogue[i].Name, row.name);
    EXPECT_EQ(item.Picture.Width, row.sw);
    EXPECT_EQ(item.Picture.Height, row.sh);
    EXPECT_EQ(item.Picture.BitCount, row.bits);
    EXPECT_EQ(item.PatternWidth, row.pw);
    EXPECT_EQ(item.PatternHeight, row.ph);
    EXPECT_EQ(item.SkipWidth, 0);
    EXPECT_EQ(item.SkipHeight, 0);
    EXPECT_EQ(item.PatternCount(), row.patterns);
    EXPECT_EQ(item.Transparent, row.transparent);
    if (row.transparent) {
      EXPECT_EQ(item.TransparentColor, row.key);
    }
    EXPECT_EQ(item.SystemMemory, row.systemMemory);
    EXPECT_EQ(SheetCatalogue[i].Patterns, row.patterns);
  }
}

TEST_F(SheetCatalogueTest, SheetsKeepToTheirColours) {
  for (int i = 0; i < SheetCount; ++i) {
    const TBitmap& p = list.Items[i].Picture;
    SCOPED_TRACE(SheetRows[i].name);
    if (p.BitCount == 8) {
      EXPECT_TRUE(std::all_of(p.Pixels.begin(), p.Pixels.end(), InCube));
      EXPECT_TRUE(std::all_of(p.Palette.begin(), p.Palette.end(), InCube));
    }
    if (p.BitCount == 4) {
      EXPECT_TRUE(std::all_of(p.Pixels.begin(), p.Pixels.end(), InVga));
      EXPECT_TRUE(std::all_of(p.Palette.begin(), p.Palette.end(), InVga));
    }
  }
}

TEST_F(SheetCatalogueTest, EveryPatternShowsSomething) {
  for (int i = 0; i < SheetCount; ++i) {
    const TPictureCollectionItem& item = list.Items[i];
    for (int n = 0; n < item.PatternCount(); ++n) {
      SCOPED_TRACE(std::string(SheetRows[i].name) + " pattern " + std::to_string(n));
      int area = item.PatternWidth * item.PatternHeight;
      if (item.Transparent) {
        // A sprite: some of it drawn, some of it see-through.
        int drawn = DrawnPixels(i, n);
        EXPECT_GT(drawn, 0);
        EXPECT_LT(drawn, area);
      } else {
        // A button or the logo: a picture, not one flat colour.
        std::set<uint32_t> colours;
        for (int y = 0; y < item.PatternHeight; ++y)
          for (int x = 0; x < item.PatternWidth; ++x) colours.insert(PackRGB(Pixel(i, n, x, y)));
        EXPECT_GE(colours.size(), 3u);
      }
    }
  }
}

TEST_F(SheetCatalogueTest, TwoStateButtonsDifferBetweenPlainAndLit) {
  for (int i : {5, 6, 8, 9, 10, 11, 13, 14}) {
    SCOPED_TRACE(SheetRows[i].name);
    int differing = 0;
    const TPictureCollectionItem& item = list.Items[i];
    for (int y = 0; y < item.PatternHeight; ++y)
      for (int x = 0; x < item.PatternWidth; ++x) differing += Pixel(i, 0, x, y) != Pixel(i, 1, x, y);
    EXPECT_GT(differing, item.PatternWidth * item.PatternHeight / 2);
  }
}

TEST_F(SheetCatalogueTest, PointerTipIsTheDrawnTopLeftPixel) {
  const int pointer = 15;
  TRGB tip = Pixel(pointer, 0, 0, 0);
  EXPECT_NE(tip, list.Items[pointer].TransparentColor);
  // Drawn at the mouse position, the tip lands on that very pixel.
  for (auto& item : list.Items.Items) item.Restore();
  TDirectDrawSurface surface(ScreenWidth, ScreenHeight);
  surface.Fill(PackRGB({1, 2, 3}));
  list.Items[pointer].Draw(surface, 100, 50, 0);
  EXPECT_EQ(surface.At(100, 50), PackRGB(tip));
  EXPECT_EQ(surface.At(99, 50), PackRGB({1, 2, 3}));
  EXPECT_EQ(surface.At(100, 49), PackRGB({1, 2, 3}));
  // Magenta stick and a yellow end somewhere below.
  const TBitmap& p = list.Items[pointer].Picture;
  EXPECT_NE(std::find(p.Pixels.begin(), p.Pixels.end(), TRGB{255, 0, 255}), p.Pixels.end());
  auto yellow = std::find(p.Pixels.rbegin(), p.Pixels.rend(), TRGB{255, 255, 0});
  ASSERT_NE(yellow, p.Pixels.rend());
  EXPECT_GT((p.Pixels.rend() - yellow - 1) / p.Width, p.Height / 2);
}

// Players click with the end their eye goes to: the bright, broad part of the
// pointer must be at its tip, the top-left pixel, and the yellow end small.
TEST_F(SheetCatalogueTest, PointerWeighsAtItsTip) {
  const TPictureCollectionItem& item = list.Items[15];
  const TBitmap& p = item.Picture;
  double sum = 0, sumX = 0, sumY = 0;
  int drawnAbove = 0, drawnBelow = 0, yellow = 0, bright = 0;
  for (int y = 0; y < p.Height; ++y) {
    for (int x = 0; x < p.Width; ++x) {
      const TRGB c = p.Pixels[size_t(y) * p.Width + x];
      if (c == item.TransparentColor) continue;
      ++(y < p.Height / 2 ? drawnAbove : drawnBelow);
      const double lightness = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
      sum += lightness;
      sumX += lightness * x;
      sumY += lightness * y;
      yellow += c == TRGB{255, 255, 0};
      bright += c == TRGB{255, 0, 255} || c == TRGB{255, 255, 255};
    }
  }
  ASSERT_GT(sum, 0);
  // The light of the picture leans to the top-left quarter.
  EXPECT_LT(sumX / sum, p.Width / 2.0);
  EXPECT_LT(sumY / sum, p.Height / 2.0);
  // The broad arrowhead holds more of the drawing than the stick and its end.
  EXPECT_GT(drawnAbove, drawnBelow);
  // The yellow end is a small mark beside the bright head.
  EXPECT_GT(yellow, 0);
  EXPECT_LT(yellow * 8, bright);
}

TEST_F(SheetCatalogueTest, CellCursorIsTwoLinesAroundAHole) {
  const int cursor = 12;
  const TRGB outer[2] = {{255, 255, 255}, {0, 0, 255}};
  const TRGB inner[2] = {{255, 255, 0}, {255, 255, 255}};
  for (int n = 0; n < 2; ++n) {
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        int ring = std::min(std::min(x, 31 - x), std::min(y, 31 - y));
        TRGB expected = ring == 0 ? outer[n] : ring == 1 ? inner[n] : TRGB{0, 0, 0};
        ASSERT_EQ(Pixel(cursor, n, x, y), expected) << "pattern " << n << " at " << x << "," << y;
      }
    }
  }
}

// Where the drawn mass of a pattern leans, compared with its box: for a
// teardrop the mass sits at the round end, away from the point.
std::pair<double, double> MassLean(const TPictureCollectionItem& item, int pattern) {
  const TRGB key = item.TransparentColor;
  double sx = 0, sy = 0, n = 0;
  int x0 = 99, x1 = -1, y0 = 99, y1 = -1;
  for (int y = 0; y < item.PatternHeight; ++y) {
    for (int x = 0; x < item.PatternWidth; ++x) {
      const TBitmap& p = item.Picture;
      if (p.Pixels[size_t(y) * p.Width + pattern * item.PatternWidth + x] == key) continue;
      sx += x;
      sy += y;
      ++n;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  return {sx / n - (x0 + x1) / 2.0, sy / n - (y0 + y1) / 2.0};
}

TEST_F(SheetCatalogueTest, ArrowsPointAndDropsLeadTheirWay) {
  // (dx, dy) of each way: up, right, down, left.
  const int way[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (int d = 0; d < 4; ++d) {
    SCOPED_TRACE("way " + std::to_string(d));
    // Arrow tile pattern d + 1: the point shows the way, the mass trails.
    auto [ax, ay] = MassLean(list.Items[0], d + 1);
    EXPECT_LT(ax * way[d][0] + ay * way[d][1], -1.0);
    // Drop pattern d: the thick end leads, the mass is ahead.
    auto [dx, dy] = MassLean(list.Items[1], d);
    EXPECT_GT(dx * way[d][0] + dy * way[d][1], 1.0);
  }
}

TEST_F(SheetCatalogueTest, BurstGrowsFromSmallToLarge) {
  for (int n = 1; n < 4; ++n) EXPECT_GT(DrawnPixels(4, n), DrawnPixels(4, n - 1)) << "pattern " << n;
}

TEST_F(SheetCatalogueTest, ColourTableHoldsTheFixedSixteenThenTheCube) {
  list.Items.MakeColorTable();
  const TColorTable& table = list.Items.ColorTable;
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(table[i], Vga16[i]) << i;
    EXPECT_EQ(table[248 + i], Vga16[8 + i]) << 248 + i;
  }
  // Entries 8..215: each cube colour outside the fixed sixteen, once.
  std::set<uint32_t> cube;
  for (int i = 8; i < 216; ++i) {
    EXPECT_TRUE(InCube(table[i])) << i;
    EXPECT_FALSE(InVga(table[i])) << i;
    cube.insert(PackRGB(table[i]));
  }
  EXPECT_EQ(cube.size(), 208u);
  for (int i = 216; i < 248; ++i) EXPECT_EQ(table[i], TRGB{}) << i;
}

}  // namespace
