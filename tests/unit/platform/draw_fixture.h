// Shared by the sprite-drawing tests: a sheet whose every pixel tells where
// it came from, and a screen that knows which pixels a draw touched.
#pragma once
#include <cstdint>

#include "platform/image_list.h"

constexpr uint32_t Background = 0xABCDEF;  // no sheet pixel has red 0xAB

// Each sheet pixel tells where it came from: green = column, blue = row.
inline TRGB SheetColor(int x, int y) { return {1, uint8_t(x), uint8_t(y)}; }
inline uint32_t SheetPixel(int x, int y) { return PackRGB(SheetColor(x, y)); }

// A 24-bit sheet of sheetW x sheetH cut into patternW x patternH patterns,
// not yet cut (Restore is the caller's).
inline TPictureCollectionItem MakeSheetItem(int sheetW, int sheetH, int patternW, int patternH) {
  TPictureCollectionItem item;
  item.Picture.Width = sheetW;
  item.Picture.Height = sheetH;
  item.Picture.BitCount = 24;
  for (int y = 0; y < sheetH; ++y)
    for (int x = 0; x < sheetW; ++x) item.Picture.Pixels.push_back(SheetColor(x, y));
  item.PatternWidth = patternW;
  item.PatternHeight = patternH;
  return item;
}

struct Screen : TDirectDrawSurface {
  Screen() : TDirectDrawSurface(ScreenWidth, ScreenHeight) { Fill(Background); }
  bool Untouched() const { return Touched() == 0; }
  int Touched() const {
    int n = 0;
    for (int y = 0; y < Height(); ++y) n += TouchedInRow(y);
    return n;
  }
  int TouchedInRow(int y) const {
    int n = 0;
    for (int x = 0; x < Width(); ++x) n += At(x, y) != Background;
    return n;
  }
  // False with the first differing pixel in badX, badY.
  bool SameAs(const TDirectDrawSurface& other, int& badX, int& badY) const {
    for (badY = 0; badY < Height(); ++badY)
      for (badX = 0; badX < Width(); ++badX)
        if (At(badX, badY) != other.At(badX, badY)) return false;
    return true;
  }
};
