// What every text renderer shares, whatever rasterises its glyphs: the
// string cache, large text drawn to scale from a bounded raster, and a mask
// blended onto a surface, clipped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class TDirectDrawSurface;

// A rasterised string: coverage 0..255, its box as the rasteriser laid it out.
struct TTextMask {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Alpha;  // Width * Height, row by row
};

// Text taller than this is rasterised at this height and scaled when drawn:
// a banner that grows every frame then costs a scaled copy, not a fresh
// rasterisation of a screen-sized string.
constexpr int LargestRasterPixels = 160;

// Pixel height of a font size in points at 96 dpi (size 0: the default).
int FontPixelHeight(int points);

// The height at which text of a pixel height is rasterised, and a length
// measured at that height brought back to the pixel height.
int TextRasterPixels(int pixels);
int TextScaled(int value, int pixels);

// Rasterised strings by raster height and text, most recently used first,
// bounded by count and by bytes.
class TTextMaskCache {
 public:
  // The mask, made by `rasterise` only when it is not kept.
  const TTextMask& Get(int rasterPixels, const std::string& text, const std::function<TTextMask()>& rasterise);
  // How many masks were made since start.
  long RasterCount() const { return rasterCount_; }
  // Forgets every mask (the face changed).
  void Clear();

 private:
  using TEntries = std::list<std::pair<std::string, TTextMask>>;
  TEntries entries_;
  std::unordered_map<std::string, TEntries::iterator> index_;
  size_t bytes_ = 0;
  long rasterCount_ = 0;
};

// Draws a mask laid out for `pixels` (scaled up when it was rasterised
// smaller) with its top-left at (x, y), clipped to the surface. When solid,
// its box, at least lineHeight tall, is first filled with white.
void DrawTextMask(TDirectDrawSurface& surface, int x, int y, const TTextMask& mask, int pixels, int lineHeight,
                  uint32_t rgb, bool solid);

// Blends a colour over a row of pixels by a row of coverage: each channel
// (colour * a + pixel * (255 - a) + 127) / 255; where a is 0 the pixel is
// left as it is.
void BlendTextRow(uint32_t* row, const uint8_t* alpha, int count, uint32_t rgb);
// The same in lanes of uint16_t or uint32_t: which vectorises better
// depends on the processor.
template <typename Lane>
void BlendTextRowIn(uint32_t* row, const uint8_t* alpha, int count, uint32_t rgb);
