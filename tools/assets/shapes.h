// Shape and shading helpers for the sprite generator: signed distances of
// polygons and teardrops, pillow shading lit from the top left, and text
// masks rasterised through SDL_ttf.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tools/assets/raster.h"

namespace shapes {

using Point = std::pair<double, double>;
using Distance = std::function<double(double x, double y)>;

// Signed distance to a simple polygon (negative inside).
double PolygonDistance(const std::vector<Point>& polygon, double x, double y);

// A teardrop in canonical position: round end of radius r centred at
// (0, 0), point at (0, -length) (up). Signed distance.
double TeardropDistance(double x, double y, double r, double length);

// Turns a point on the screen into the canonical "up" frame of a sprite
// facing the given way (0 up, 1 right, 2 down, 3 left) about (cx, cy).
Point ToCanonical(double x, double y, double cx, double cy, int facing);

// Colours of a shaded body: deep shadow, body, lit side, gloss, rim line.
struct Palette5 {
  raster::Color dark, mid, light, gloss, rim;
};

// A shader for a solid body bounded by the distance function: a one-pixel
// rim line, and inside a rounded "pillow" lit from the top left whose
// height rises over the first `depth` pixels from the edge.
raster::Shader Pillow(Distance distance, double depth, const Palette5& colours,
                      double rimWidth = 1.0);

// The colour of a surface with normal (nx, ny, nz) (z towards the viewer)
// lit from the top left.
raster::Color Lit(double nx, double ny, double nz, const Palette5& colours);

// A shaded teardrop facing a way (0 up .. 3 left) about (cx, cy): its round
// end of radius r sits `offset` below the centre along its axis, its point
// `length` ahead of the round end's centre.
raster::Shader Teardrop(double cx, double cy, int facing, double offset, double r, double length,
                        const Palette5& colours);

// A flat shape of one colour.
raster::Shader Flat(Distance distance, raster::Color colour);

// A coverage mask (0..1) of UTF-8 text.
struct Mask {
  int width = 0, height = 0;
  std::vector<double> alpha;
  double At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return alpha[size_t(y) * width + x];
  }
};

// Finds a font file through fontconfig ("DejaVu Sans:bold", "IPAPGothic").
std::string FindFont(const std::string& pattern);
// Rasterises text at a pixel size; throws std::runtime_error on failure.
Mask RenderText(const std::string& fontFile, int pixelSize, const std::string& text);

}  // namespace shapes
