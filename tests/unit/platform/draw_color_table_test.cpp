// The merged colour table of the image list.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/image_list.h"

namespace {

// Builds small image lists, merges their palettes with MakeColorTable and compares the resulting
// 256 entries. Entries 0 to 7 and 248 to 255 hold sixteen fixed colours, given in the two arrays
// here, which leaves 240 entries from 8 to 247 for colours from the sheets. Those are filled in
// sheet and palette order, skipping colours already in the table, and what is not filled stays
// black.
const TRGB FixedLow[8] = {{0, 0, 0},   {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                           {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {192, 192, 192}};
const TRGB FixedHigh[8] = {{128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                            {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// Sets only the depth and the palette, with no size or pixels: the merge needs nothing else.
TPictureCollectionItem Sheet(int bitCount, std::vector<TRGB> palette) {
  TPictureCollectionItem item;
  item.Picture.BitCount = bitCount;
  item.Picture.Palette = std::move(palette);
  return item;
}

// Run after each kind of merge, because sheet colours must never displace the fixed ones at either
// end.
void ExpectFixedColours(const TColorTable& table) {
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(table[i], FixedLow[i]) << "entry " << i;
    EXPECT_EQ(table[248 + i], FixedHigh[i]) << "entry " << 248 + i;
  }
}

TEST(MakeColorTable, FixedColoursAloneLeaveTheMiddleBlack) {
  TPictureCollection list;
  list.ColorTable.fill({9, 9, 9});  // whatever was there before is replaced
  list.MakeColorTable();
  ExpectFixedColours(list.ColorTable);
  for (int i = 8; i < 248; ++i) EXPECT_EQ(list.ColorTable[i], TRGB{}) << "entry " << i;
}

TEST(MakeColorTable, AddsNewColoursOfShallowSheetsInOrder) {
  TPictureCollection list;
  // Red and black are fixed colours and the second {10, 20, 30} is a repeat, so this sheet fills
  // only entries 8 and 9. The last sheet then adds just {7, 7, 7} at entry 10, since its other two
  // colours are already present.
  list.Items.push_back(Sheet(8, {{255, 0, 0}, {10, 20, 30}, {0, 0, 0}, {10, 20, 30}, {40, 50, 60}}));
  list.Items.push_back(Sheet(24, {{1, 2, 3}}));  // deeper sheets add nothing
  list.Items.push_back(Sheet(4, {{40, 50, 60}, {7, 7, 7}, {192, 192, 192}}));
  list.MakeColorTable();
  ExpectFixedColours(list.ColorTable);
  EXPECT_EQ(list.ColorTable[8], (TRGB{10, 20, 30}));
  EXPECT_EQ(list.ColorTable[9], (TRGB{40, 50, 60}));
  EXPECT_EQ(list.ColorTable[10], (TRGB{7, 7, 7}));
  for (int i = 11; i < 248; ++i) EXPECT_EQ(list.ColorTable[i], TRGB{}) << "entry " << i;

  // The table is rebuilt from the start, so the colours merged the first time are not added again.
  TColorTable first = list.ColorTable;
  list.MakeColorTable();  // running again gives the same table
  EXPECT_EQ(list.ColorTable, first);
}

TEST(MakeColorTable, BlackIsAlreadyPresentButUnfilledEntriesAreFree) {
  // Entries 8.. are black before anything is added; black itself is not
  // added again, and the next colour still goes to entry 8.
  TPictureCollection list;
  list.Items.push_back(Sheet(8, {{0, 0, 0}, {0, 0, 0}, {3, 3, 3}}));
  list.MakeColorTable();
  EXPECT_EQ(list.ColorTable[8], (TRGB{3, 3, 3}));
  EXPECT_EQ(list.ColorTable[9], TRGB{});
}

TEST(MakeColorTable, ColourCubeFillsEntries8To215) {
  std::vector<TRGB> cube;
  const uint8_t levels[] = {0, 51, 102, 153, 204, 255};
  for (uint8_t r : levels)
    for (uint8_t g : levels)
      for (uint8_t b : levels) cube.push_back({r, g, b});
  TPictureCollection list;
  list.Items.push_back(Sheet(8, cube));
  list.Items.push_back(Sheet(8, cube));     // a second cube sheet adds nothing
  list.Items.push_back(Sheet(4, {{0, 0, 0}, {128, 0, 0}, {255, 255, 255}}));
  list.MakeColorTable();
  ExpectFixedColours(list.ColorTable);
  size_t next = 8;
  for (const TRGB& c : cube) {
    // Eight of the 216 cube colours, those made only of 0 and 255, are among the fixed ones. The
    // other 208 fill entries 8 to 215 in cube order.
    bool fixed = std::find(std::begin(FixedLow), std::end(FixedLow), c) != std::end(FixedLow) ||
                 std::find(std::begin(FixedHigh), std::end(FixedHigh), c) != std::end(FixedHigh);
    if (fixed) continue;
    EXPECT_EQ(list.ColorTable[next], c) << "entry " << next;
    ++next;
  }
  EXPECT_EQ(next, 216u);
  for (int i = 216; i < 248; ++i) EXPECT_EQ(list.ColorTable[i], TRGB{}) << "entry " << i;
}

TEST(MakeColorTable, ColoursBeyondTheFreeEntriesAreDropped) {
  std::vector<TRGB> many, more;
  // The green value 1 occurs in no fixed colour, so all 256 are new. The first 240 fill entries 8
  // to 247, entry i holding red i - 8; the last 16 and the whole second sheet find no room.
  for (int i = 0; i < 256; ++i) many.push_back({uint8_t(i), 1, 2});
  for (int i = 0; i < 10; ++i) more.push_back({uint8_t(i), 3, 4});
  TPictureCollection list;
  list.Items.push_back(Sheet(8, many));
  list.Items.push_back(Sheet(8, more));
  list.MakeColorTable();
  ExpectFixedColours(list.ColorTable);  // never overwritten
  for (int i = 8; i < 248; ++i) EXPECT_EQ(list.ColorTable[i], (TRGB{uint8_t(i - 8), 1, 2})) << i;
}

}  // namespace
