#include "platform/text_mask.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/surface.h"
#include "platform/text_renderer.h"

namespace {
constexpr int DefaultPoints = 9;
constexpr size_t MaskCacheLimit = 512;
// Masks are also bounded by their bytes: a growing banner makes a new size
// every frame, and huge masks must not pile up.
constexpr size_t MaskCacheBytes = size_t(16) << 20;
}  // namespace

int FontPixelHeight(int points) {
  if (points == 0) points = DefaultPoints;
  return int(std::lround(std::abs(points) * 96.0 / 72.0));
}

int TextRasterPixels(int pixels) { return std::min(pixels, LargestRasterPixels); }

int TextScaled(int value, int pixels) {
  const int raster = TextRasterPixels(pixels);
  return raster == pixels ? value : int((int64_t(value) * pixels + raster / 2) / raster);
}

const TTextMask& TTextMaskCache::Get(int rasterPixels, const std::string& text,
                                     const std::function<TTextMask()>& rasterise) {
  std::string key = std::to_string(rasterPixels);
  key += '\0';
  key += text;
  auto found = index_.find(key);
  if (found != index_.end()) {
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->second;
  }
  TTextMask mask = rasterise();
  ++rasterCount_;
  bytes_ += mask.Alpha.size();
  entries_.emplace_front(key, std::move(mask));
  index_[key] = entries_.begin();
  while (entries_.size() > 1 && (entries_.size() > MaskCacheLimit || bytes_ > MaskCacheBytes)) {
    bytes_ -= entries_.back().second.Alpha.size();
    index_.erase(entries_.back().first);
    entries_.pop_back();
  }
  return entries_.front().second;
}

void TTextMaskCache::Clear() {
  entries_.clear();
  index_.clear();
  bytes_ = 0;
}

void DrawTextMask(TDirectDrawSurface& surface, int x, int y, const TTextMask& mask, int pixels, int lineHeight,
                  uint32_t rgb, bool solid) {
  // The drawn size: the mask's own, or scaled up for large text.
  const int width = TextScaled(mask.Width, pixels);
  const int height = TextScaled(mask.Height, pixels);
  if (width <= 0 || height <= 0) return;
  const int boxHeight = std::max(height, lineHeight);
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = int(std::min<int64_t>(int64_t(x) + width, surface.Width()));
  if (solid) {
    const int bottom = int(std::min<int64_t>(int64_t(y) + boxHeight, surface.Height()));
    for (int py = top; py < bottom; ++py)
      for (int px = left; px < right; ++px) surface.At(px, py) = 0xFFFFFF;
  }
  if (left >= right) return;
  // Mask column of every drawn column (nearest sampling when scaled).
  std::vector<int> column(size_t(right - left));
  for (int px = left; px < right; ++px)
    column[size_t(px - left)] = int(int64_t(px - x) * mask.Width / width);
  const int bottom = int(std::min<int64_t>(int64_t(y) + height, surface.Height()));
  const uint32_t r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
  for (int py = top; py < bottom; ++py) {
    const int row = int(int64_t(py - y) * mask.Height / height);
    const uint8_t* alphaRow = &mask.Alpha[size_t(row) * mask.Width];
    if (width == mask.Width) {
      // Drawn at its own size: the mask's row as it is.
      BlendTextRow(&surface.At(left, py), alphaRow + (left - x), right - left, rgb);
      continue;
    }
    for (int px = left; px < right; ++px) {
      const uint32_t a = alphaRow[column[size_t(px - left)]];
      if (a == 0) continue;
      uint32_t& dst = surface.At(px, py);
      if (a == 255) {
        dst = (r << 16) | (g << 8) | b;
        continue;
      }
      const uint32_t dr = (dst >> 16) & 255, dg = (dst >> 8) & 255, db = dst & 255;
      const uint32_t nr = (r * a + dr * (255 - a) + 127) / 255;
      const uint32_t ng = (g * a + dg * (255 - a) + 127) / 255;
      const uint32_t nb = (b * a + db * (255 - a) + 127) / 255;
      dst = (nr << 16) | (ng << 8) | nb;
    }
  }
}

template <typename Lane>
void BlendTextRowIn(uint32_t* row, const uint8_t* alpha, int count, uint32_t rgb) {
  const Lane r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
  // (v + 127) / 255 for v up to 255 * 255, without a division: the rounded
  // quotient, as 255 is odd. Every step fits 16 bits.
  auto divide = [](Lane v) {
    const Lane t = Lane(v + 128);
    return Lane(Lane(t + (t >> 8)) >> 8);
  };
  // No branch: a coverage of 0 keeps the pixel as it is, 255 gives the
  // colour, as the formula does.
  auto blend = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      const Lane a = alpha[i], rest = Lane(255 - a);
      const uint32_t d = row[i];
      const Lane nr = divide(Lane(r * a + Lane((d >> 16) & 255) * rest));
      const Lane ng = divide(Lane(g * a + Lane((d >> 8) & 255) * rest));
      const Lane nb = divide(Lane(b * a + Lane(d & 255) * rest));
      row[i] = a == 0 ? d : (uint32_t(nr) << 16) | (uint32_t(ng) << 8) | nb;
    }
  };
  // Most of a string's box is bare: on the desktop 16 pixels of no
  // coverage are passed by; in the page the test costs more than it saves.
#ifdef __wasm__
  constexpr int Chunk = 0;
#else
  constexpr int Chunk = 16;
#endif
  int i = 0;
  for (; Chunk > 0 && i + Chunk <= count; i += Chunk) {
    uint64_t low, high;
    std::memcpy(&low, alpha + i, 8);
    std::memcpy(&high, alpha + i + 8, 8);
    if ((low | high) != 0) blend(i, i + Chunk);
  }
  blend(i, count);
}

template void BlendTextRowIn<uint16_t>(uint32_t*, const uint8_t*, int, uint32_t);
template void BlendTextRowIn<uint32_t>(uint32_t*, const uint8_t*, int, uint32_t);

void BlendTextRow(uint32_t* row, const uint8_t* alpha, int count, uint32_t rgb) {
  // The page's SIMD multiplies 32-bit lanes as they are, and the desktop's
  // baseline (SSE2) only 16-bit ones.
#ifdef __wasm__
  BlendTextRowIn<uint32_t>(row, alpha, count, rgb);
#else
  BlendTextRowIn<uint16_t>(row, alpha, count, rgb);
#endif
}
