// Device-independent bitmaps (Windows BMP) of 4, 8 and 24 bits per pixel.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"

struct TBitmap {
  int Width = 0;
  int Height = 0;
  int BitCount = 0;             // 4, 8 or 24
  std::vector<TRGB> Palette;    // the colour table of a 4- or 8-bit bitmap
  std::vector<TRGB> Pixels;     // Width * Height, top row first
};

// Decodes an uncompressed BMP; throws std::runtime_error on anything else.
TBitmap DecodeBmp(const uint8_t* data, size_t size);
// Encodes an uncompressed BMP (bottom-up rows, 4/8-bit with palette).
// For 4 and 8 bits every pixel colour must be in the palette.
std::vector<uint8_t> EncodeBmp(const TBitmap& bitmap);
