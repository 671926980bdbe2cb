/*
 * Paints colour functions onto a picture of floating-point pixels and reduces the result to a
 * palette or 24-bit bitmap. Paint and Blit clip to the picture and composite through Over, so the
 * order of calls decides what covers what. Quantise reads the picture without changing it and asks
 * Nearest for palette matches. The noise and distance functions keep no state, so a shader may
 * call them for points in whatever order.
 */
#include "tools/assets/raster.h"

#include <algorithm>
#include <limits>

namespace raster {

Picture::Picture(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * height) {}

void Picture::Clear(const Color& c) {
  for (auto& p : pixels_) p = {c.r, c.g, c.b, 1.0};
}

// Source-over in straight alpha.
static void Over(Color& dst, const Color& src) {
  // Colours are weighted by their alpha and divided by the combined one: red at alpha 0.5 over
  // opaque white gives (1, 0.5, 0.5) at alpha 1. The zero test guards that division.
  double a = src.a + dst.a * (1 - src.a);
  if (a <= 0) {
    dst = {};
    return;
  }
  dst.r = (src.r * src.a + dst.r * dst.a * (1 - src.a)) / a;
  dst.g = (src.g * src.a + dst.g * dst.a * (1 - src.a)) / a;
  dst.b = (src.b * src.a + dst.b * dst.a * (1 - src.a)) / a;
  dst.a = a;
}

void Picture::Paint(int x0, int y0, int w, int h, const Shader& shader) {
  constexpr int Samples = 4;
  for (int y = std::max(0, y0); y < std::min(height_, y0 + h); ++y) {
    for (int x = std::max(0, x0); x < std::min(width_, x0 + w); ++x) {
      // Premultiplied sum of the samples, then one composite per pixel.
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < Samples; ++sy) {
        for (int sx = 0; sx < Samples; ++sx) {
          // Sample points lie at 0.125, 0.375, 0.625 and 0.875 across the pixel in both
          // directions.
          Color c = shader(x + (sx + 0.5) / Samples, y + (sy + 0.5) / Samples);
          if (c.a <= 0) continue;
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      if (a <= 0) continue;
      // Colour is averaged over the covered samples but alpha over all 16. Four opaque red samples
      // give pure red at alpha 0.25, so edges get no dark fringe.
      Color src{r / a, g / a, b / a, a / (Samples * Samples)};
      Over(At(x, y), src);
    }
  }
}

void Picture::Blit(const Picture& src, int x, int y) {
  for (int j = 0; j < src.Height(); ++j) {
    for (int i = 0; i < src.Width(); ++i) {
      int dx = x + i, dy = y + j;
      if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
      Over(At(dx, dy), src.At(i, j));
    }
  }
}

std::vector<TRGB> CubePalette() {
  std::vector<TRGB> palette;
  // Levels (r, g, b) land at index 36r + 6g + b.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        palette.push_back({uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51)});
  return palette;
}

std::vector<TRGB> VgaPalette() {
  return {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
          {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
          {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
          {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
}

static TRGB Nearest(const std::vector<TRGB>& palette, double r, double g, double b, bool avoid,
                    TRGB key) {
  TRGB best{};
  double bestDistance = std::numeric_limits<double>::max();
  for (const TRGB& p : palette) {
    // An opaque pixel matched to the key would turn into a hole in the sprite.
    if (avoid && p == key) continue;
    // Weighted so that brightness errors count the way eyes see them.
    double dr = p.r - r * 255, dg = p.g - g * 255, db = p.b - b * 255;
    double d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    // The strict comparison lets the earlier entry win a tie.
    if (d < bestDistance) {
      bestDistance = d;
      best = p;
    }
  }
  return best;
}

TBitmap Quantise(const Picture& picture, int bitCount, bool transparent, TRGB key) {
  TBitmap bitmap;
  bitmap.Width = picture.Width();
  bitmap.Height = picture.Height();
  bitmap.BitCount = bitCount;
  if (bitCount == 8) bitmap.Palette = CubePalette();
  if (bitCount == 4) bitmap.Palette = VgaPalette();
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      Color c = picture.At(x, y);
      // The bitmap has no partial transparency: alpha 0.5 and up keeps the full colour and drops
      // the alpha.
      if (transparent && c.a < 0.5) {
        bitmap.Pixels.push_back(key);
        continue;
      }
      if (!transparent) c = {c.r * c.a, c.g * c.a, c.b * c.a, 1};  // over black
      if (bitCount == 24) {
        // Clamping comes before the cast, which would otherwise wrap values outside 0..1.
        auto level = [](double v) { return uint8_t(std::clamp(std::lround(v * 255), 0L, 255L)); };
        bitmap.Pixels.push_back({level(c.r), level(c.g), level(c.b)});
      } else {
        bitmap.Pixels.push_back(Nearest(bitmap.Palette, c.r, c.g, c.b, transparent, key));
      }
    }
  }
  return bitmap;
}

static double Hash(int x, int y, int seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates hash just as repeatably as
  // positive ones.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / double(0xFFFFFF);
}

double Noise(double x, double y, int seed) {
  // Rounds down rather than towards zero, so that -0.25 falls in cell -1 with fraction 0.75 and
  // the noise runs on evenly across the axes.
  int ix = int(std::floor(x)), iy = int(std::floor(y));
  double fx = x - ix, fy = y - iy;
  // Eases the fraction so the slope is zero at cell borders, which hides the grid: 0.25 becomes
  // about 0.156.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
  double c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

double CircleDistance(double x, double y, double cx, double cy, double r) {
  return std::hypot(x - cx, y - cy) - r;
}

// A segment has no inside, so the result is zero or more. The closest point is the projection onto
// the line, held between the two ends; these must differ, as the squared length is the divisor.
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by) {
  double vx = bx - ax, vy = by - ay;
  double t = ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy);
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x - (ax + t * vx), y - (ay + t * vy));
}

}  // namespace raster
