// A small anti-aliased painter for the sprite generator: shapes are given as
// functions of a point, sampled 4x4 per pixel, composited over the picture,
// and finally quantised to the sheet's palette.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/bitmap.h"

namespace raster {

struct Color {
  double r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0..1
};

inline Color Rgb(int r, int g, int b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
inline Color Mix(const Color& x, const Color& y, double t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// A shader answers the colour at a point, or alpha 0 outside its shape.
using Shader = std::function<Color(double x, double y)>;

class Picture {
 public:
  Picture(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  Color& At(int x, int y) { return pixels_[size_t(y) * width_ + x]; }
  const Color& At(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }

  // Paints the shader over the box (x0, y0, w, h) with 4x4 samples a pixel;
  // the shader sees picture coordinates (pixel centres at .5).
  void Paint(int x0, int y0, int w, int h, const Shader& shader);
  // Fills the whole picture with one opaque colour.
  void Clear(const Color& c);
  // Copies another picture in at (x, y) with source-over compositing.
  void Blit(const Picture& src, int x, int y);

 private:
  int width_, height_;
  std::vector<Color> pixels_;
};

// The 216-colour cube (levels 0, 51, ... 255), red slowest.
std::vector<TRGB> CubePalette();
// The 16 standard VGA colours in their usual order.
std::vector<TRGB> VgaPalette();

// Turns a picture into a bitmap of the given depth. Pixels under half
// coverage become the transparent colour (or the background when opaque);
// the others keep their own colour, matched to the nearest palette entry but
// never to the transparent colour itself.
TBitmap Quantise(const Picture& picture, int bitCount, bool transparent, TRGB key);

// Smooth value noise in 0..1, deterministic for a seed.
double Noise(double x, double y, int seed);

// Signed distance helpers: negative inside.
double CircleDistance(double x, double y, double cx, double cy, double r);
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by);

}  // namespace raster
