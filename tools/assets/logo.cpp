/*
 * Draws the four title letters as rough brush strokes on black. BrushCoverage renders one glyph at
 * four times the logo size, turns and places it on a canvas, and keeps the pixels whose distance
 * to the ink is within a noisy radius. That distance comes from DistanceToInk, which runs
 * Distance1D down the columns and then along the rows. The kept pixels are averaged down to one
 * coverage value per logo pixel. MakeLogo gathers these coverage maps first, then uses each map
 * for two shadows and for the letter itself.
 */
#include "tools/assets/logo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tools/assets/raster.h"
#include "tools/assets/shapes.h"

namespace {

constexpr int StrokeScale = 4;  // the strokes are built at four times the size
constexpr int LogoWidth = 200, LogoHeight = 100;
constexpr int HiWidth = LogoWidth * StrokeScale, HiHeight = LogoHeight * StrokeScale;

// One-dimensional squared distance transform (lower envelope of parabolas).
void Distance1D(const std::vector<double>& f, std::vector<double>& d) {
  const int n = int(f.size());
  std::vector<int> v(n);
  std::vector<double> z(n + 1);
  int k = 0;
  v[0] = 0;
  z[0] = -std::numeric_limits<double>::infinity();
  z[1] = std::numeric_limits<double>::infinity();
  for (int q = 1; q < n; ++q) {
    double s;
    while (true) {
      // The place where the parabolas rooted at q and v[k] cross. With f zero at 0 and at 4 this
      // is (16 - 0) / 8 = 2, the midpoint. A crossing at or before z[k] means v[k] is nowhere the
      // lowest, so it is dropped and the one before it is tried.
      s = ((f[q] + double(q) * q) - (f[v[k]] + double(v[k]) * v[k])) / (2.0 * q - 2.0 * v[k]);
      if (s > z[k] || k == 0) break;
      --k;
    }
    if (s <= z[k]) s = z[k];
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = std::numeric_limits<double>::infinity();
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    d[q] = double(q - v[k]) * (q - v[k]) + f[v[k]];
  }
}

// Euclidean distance from every pixel to the nearest ink pixel.
std::vector<double> DistanceToInk(const std::vector<bool>& ink, int w, int h) {
  // Must be finite, since infinity minus infinity in Distance1D would give NaN, and must exceed
  // the largest squared distance on the canvas, below 800 * 800 + 400 * 400 = 800000.
  const double far = 1e12;
  std::vector<double> grid(size_t(w) * h);
  for (size_t i = 0; i < grid.size(); ++i) grid[i] = ink[i] ? 0 : far;
  std::vector<double> f, d;
  f.resize(h);
  d.resize(h);
  // The column pass leaves squared distances in the grid and the row pass adds the horizontal part
  // to them, so the root may be taken only at the end.
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) f[y] = grid[size_t(y) * w + x];
    Distance1D(f, d);
    for (int y = 0; y < h; ++y) grid[size_t(y) * w + x] = d[y];
  }
  f.resize(w);
  d.resize(w);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) f[x] = grid[size_t(y) * w + x];
    Distance1D(f, d);
    for (int x = 0; x < w; ++x) grid[size_t(y) * w + x] = std::sqrt(d[x]);
  }
  return grid;
}

struct Letter {
  const char* text;
  double centreX, centreY, degrees;
  raster::Color top, bottom;
  int seed;
};

// The letter's brush coverage at the final size (0..1 per pixel).
std::vector<double> BrushCoverage(const std::string& font, const Letter& letter) {
  shapes::Mask mask = shapes::RenderText(font, 66 * StrokeScale, letter.text);
  // The ink's own box, so that the letter is centred by what is drawn.
  int x0 = mask.width, y0 = mask.height, x1 = -1, y1 = -1;
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x)
      if (mask.At(x, y) > 0.5) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) throw std::runtime_error(std::string("the face has no ink for ") + letter.text);
  double mx = (x0 + x1) / 2.0, my = (y0 + y1) / 2.0;
  double a = letter.degrees * M_PI / 180, ca = std::cos(a), sa = std::sin(a);
  std::vector<bool> ink(size_t(HiWidth) * HiHeight);
  for (int y = 0; y < HiHeight; ++y) {
    for (int x = 0; x < HiWidth; ++x) {
      double dx = x + 0.5 - letter.centreX * StrokeScale, dy = y + 0.5 - letter.centreY * StrokeScale;
      // Works backwards from each canvas pixel to the glyph, so the turn leaves no holes. With y
      // pointing down, positive degrees turn the letter clockwise.
      double u = mx + dx * ca + dy * sa, v = my - dx * sa + dy * ca;
      ink[size_t(y) * HiWidth + x] = mask.At(int(u), int(v)) > 0.5;
    }
  }
  std::vector<double> distance = DistanceToInk(ink, HiWidth, HiHeight);
  std::vector<double> coverage(size_t(LogoWidth) * LogoHeight, 0.0);
  for (int y = 0; y < HiHeight; ++y) {
    for (int x = 0; x < HiWidth; ++x) {
      // A loaded brush: the stroke swells and thins along its way, its edge
      // frays in bristle streaks, and the dry outer band breaks up.
      double radius = 7 + 8 * raster::Noise(x / 70.0, y / 70.0, letter.seed);
      radius += 5 * (raster::Noise(x / 5.0, y / 30.0, letter.seed + 1) - 0.5);
      double d = distance[size_t(y) * HiWidth + x];
      if (d > radius) continue;
      if (d > radius - 8 && raster::Noise(x / 2.5, y / 18.0, letter.seed + 2) > 0.74) continue;
      // Each large pixel adds 1/16, so a fully kept block of 4 by 4 gives 1 and half a block gives
      // 0.5.
      coverage[size_t(y / StrokeScale) * LogoWidth + x / StrokeScale] += 1.0 / (StrokeScale * StrokeScale);
    }
  }
  return coverage;
}

}  // namespace

TBitmap MakeLogo() {
  const std::string font = shapes::FindFont("IPAPGothic");
  const Letter letters[4] = {
      {"ム", 30, 46, -7, raster::Rgb(255, 255, 102), raster::Rgb(255, 204, 0), 11},
      {"ル", 77, 52, 5, raster::Rgb(102, 255, 51), raster::Rgb(0, 153, 0), 23},
      {"カ", 124, 45, -4, raster::Rgb(255, 102, 51), raster::Rgb(204, 0, 0), 37},
      {"２", 171, 53, 8, raster::Rgb(255, 255, 102), raster::Rgb(255, 153, 0), 41},
  };
  std::vector<std::vector<double>> coverage;
  for (const Letter& letter : letters) coverage.push_back(BrushCoverage(font, letter));

  raster::Picture picture(LogoWidth, LogoHeight);
  picture.Clear(raster::Rgb(0, 0, 0));
  // Shadows first, cast down and to the right, so no letter hides under
  // its neighbour's shadow.
  const struct {
    int dx, dy;
    raster::Color colour;
  } shadows[2] = {{5, 5, raster::Rgb(0, 0, 102)}, {3, 3, raster::Rgb(0, 0, 153)}};
  for (const auto& shadow : shadows) {
    for (const auto& cov : coverage) {
      picture.Paint(0, 0, LogoWidth, LogoHeight, [&](double x, double y) -> raster::Color {
        // Looks back by the offset: pixel (20, 20) of the first shadow takes its coverage from
        // (15, 15).
        int sx = int(x) - shadow.dx, sy = int(y) - shadow.dy;
        if (sx < 0 || sy < 0 || sx >= LogoWidth || sy >= LogoHeight) return {};
        double a = cov[size_t(sy) * LogoWidth + sx];
        raster::Color c = shadow.colour;
        c.a = a;
        return c;
      });
    }
  }
  for (size_t i = 0; i < coverage.size(); ++i) {
    const Letter& letter = letters[i];
    const auto& cov = coverage[i];
    picture.Paint(0, 0, LogoWidth, LogoHeight, [&](double x, double y) -> raster::Color {
      double a = cov[size_t(int(y)) * LogoWidth + int(x)];
      if (a <= 0) return {};
      // For a letter with centreY 46 the blend runs from 0 at y = 16 to 1 at y = 76.
      double t = (y - (letter.centreY - 30)) / 60;
      raster::Color c = raster::Mix(letter.top, letter.bottom, t);
      // Streaks of thicker paint along the stroke.
      double streak = raster::Noise(x / 1.2, y / 6.0, letter.seed + 5);
      if (streak > 0.75) c = raster::Mix(c, raster::Rgb(255, 255, 255), 0.35);
      // The gain fills out soft edges: 14 of 16 large pixels give 0.875 * 1.15 = 1.006, which is
      // cut to 1.
      c.a = std::min(1.0, a * 1.15);
      return c;
    });
  }
  return raster::Quantise(picture, 8, false, TRGB{0, 0, 0});
}
