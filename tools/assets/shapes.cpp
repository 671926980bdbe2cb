/*
 * Makes shaders for raster::Picture out of distance functions that are negative inside a shape,
 * and turns text into coverage masks. Pillow and Teardrop work out a surface normal for the point
 * and pass it to Lit, which blends the palette by light and gloss; Flat needs only the sign of the
 * distance. The returned shaders hold copies of their arguments and so can outlive the call.
 * FindFont supplies a path of the kind RenderText opens.
 */
#include "tools/assets/shapes.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace shapes {

// The nearest edge gives the size, and counting the edges crossed by a ray to the right gives the
// sign: an odd count is inside. An empty polygon skips the loop and answers 1e9, far outside.
double PolygonDistance(const std::vector<Point>& polygon, double x, double y) {
  double best = 1e9;
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    auto [ax, ay] = polygon[j];
    auto [bx, by] = polygon[i];
    best = std::min(best, raster::SegmentDistance(x, y, ax, ay, bx, by));
    // The one-sided comparison counts a corner at the ray's height correctly and skips level
    // edges, so ay - by is not zero in the division.
    if ((by > y) != (ay > y) && x < (ax - bx) * (y - by) / (ay - by) + bx) inside = !inside;
  }
  return inside ? -best : best;
}

double TeardropDistance(double x, double y, double r, double length) {
  double circle = raster::CircleDistance(x, y, 0, 0, r);
  // The point's two tangent lines touch the circle at angle a from the axis.
  double a = std::asin(r / length);
  // The length of a tangent from the point to the circle, which needs length to be at least r.
  // With r 6 and length 10 it is 8, and the touching points are (4.8, -3.6) and (-4.8, -3.6).
  double reach = length * std::cos(a);
  double tx = std::sin(a) * reach, ty = -length + std::cos(a) * reach;
  std::vector<Point> cone = {{0, -length}, {tx, ty}, {-tx, ty}};
  // A smooth union, so that the shading has no crease where cone meets ball.
  double coneDistance = PolygonDistance(cone, x, y);
  const double k = 3.0;
  // h is 1 where both distances agree and 0 once they differ by k, so only the seam is filled, by
  // at most k / 4 = 0.75.
  double h = std::max(k - std::abs(circle - coneDistance), 0.0) / k;
  return std::min(circle, coneDistance) - h * h * k / 4;
}

Point ToCanonical(double x, double y, double cx, double cy, int facing) {
  double dx = x - cx, dy = y - cy;
  for (int i = 0; i < facing; ++i) {
    // Undo one quarter turn clockwise: screen (1, 0) was canonical (0, -1).
    double nx = dy, ny = -dx;
    dx = nx;
    dy = ny;
  }
  return {dx, dy};
}

raster::Shader Pillow(Distance distance, double depth, const Palette5& colours, double rimWidth) {
  return [=](double x, double y) -> raster::Color {
    double d = distance(x, y);
    if (d > 0) return {};
    if (d > -rimWidth) return colours.rim;
    constexpr double e = 0.25;
    // The distance grows fastest straight away from the edge, so its central differences give the
    // outward direction. They can cancel midway between edges, hence the zero test before
    // dividing.
    double gx = distance(x + e, y) - distance(x - e, y);
    double gy = distance(x, y + e) - distance(x, y - e);
    double g = std::hypot(gx, gy);
    if (g > 0) {
      gx /= g;
      gy /= g;
    }
    double t = std::min(-d / depth, 1.0);
    // The profile is a quarter circle: at the edge the normal lies flat and from depth inwards it
    // faces the viewer. Halfway, slope is 0.5 and z about 0.87.
    double slope = 1 - t;
    double z = std::sqrt(std::max(0.0, 1 - slope * slope));
    double nx = gx * slope, ny = gy * slope, nz = z;
    return Lit(nx, ny, nz, colours);
  };
}

raster::Color Lit(double nx, double ny, double nz, const Palette5& colours) {
  double n = std::sqrt(nx * nx + ny * ny + nz * nz);
  nx /= n;
  ny /= n;
  nz /= n;
  const double lx = -0.55, ly = -0.65, lz = 0.52;  // light from the top left
  // Surfaces turned away from the light get 0 and the dark colour. One facing the viewer gets
  // 0.52, just past mid.
  double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
  raster::Color c = diffuse < 0.5 ? raster::Mix(colours.dark, colours.mid, diffuse / 0.5)
                                  : raster::Mix(colours.mid, colours.light, (diffuse - 0.5) / 0.5);
  // The halfway vector between the light and a viewer at (0, 0, 1); the high power below keeps the
  // gloss to a small spot.
  double hx = lx, hy = ly, hz = lz + 1;
  double h = std::sqrt(hx * hx + hy * hy + hz * hz);
  double shine = std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / h), 24);
  // The factor can push the weight past 1, where Mix clamps it, giving the spot a solid centre.
  return raster::Mix(c, colours.gloss, shine * 1.2);
}

raster::Shader Teardrop(double cx, double cy, int facing, double offset, double r, double length,
                        const Palette5& colours) {
  return [=](double x, double y) -> raster::Color {
    auto [u, v] = ToCanonical(x, y, cx, cy, facing);
    // From here on the round end's centre is the origin, as TeardropDistance expects.
    v -= offset;
    double d = TeardropDistance(u, v, r, length);
    if (d > 0) return {};
    if (d > -1.0) return colours.rim;
    // A body of revolution about the axis: a ball, and a cone whose surface
    // meets the ball's where the two touch.
    double a = std::asin(r / length);
    // The height at which the cone touches the ball, the same as ty in TeardropDistance: -3.6 for
    // r 6 and length 10.
    double joint = -r * std::sin(a);
    double nu, nv, nz;
    if (v >= joint) {
      double z = std::sqrt(std::max(0.0, r * r - u * u - v * v));
      nu = u;
      nv = v;
      nz = z;
    } else {
      // The cone's radius grows evenly from the point to r * cos(a) at the joint. The floor of 0.3
      // keeps the division below steady near the tip, and the clamp keeps the square root real.
      double radius = std::max(0.3, (v + length) / (joint + length) * r * std::cos(a));
      double across = std::clamp(u / radius, -1.0, 1.0);
      nu = across * std::cos(a);
      nv = -std::sin(a);
      nz = std::sqrt(1 - across * across) * std::cos(a);
    }
    // Back to the screen's frame: one quarter turn clockwise per facing.
    for (int i = 0; i < facing; ++i) {
      // The inverse of the step in ToCanonical: up (0, -1) becomes right (1, 0).
      double tu = -nv, tv = nu;
      nu = tu;
      nv = tv;
    }
    return Lit(nu, nv, nz, colours);
  };
}

raster::Shader Flat(Distance distance, raster::Color colour) {
  return [=](double x, double y) -> raster::Color {
    return distance(x, y) <= 0 ? colour : raster::Color{};
  };
}

std::string FindFont(const std::string& pattern) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  // Both substitutions have to be done before FcFontMatch, which answers with the closest font
  // rather than an exact one.
  FcConfigSubstitute(config, query, FcMatchPattern);
  FcDefaultSubstitute(query);
  FcResult result;
  FcPattern* match = FcFontMatch(config, query, &result);
  std::string file;
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
    file = reinterpret_cast<const char*>(path);
  // The path belongs to the match, so it is copied into file before this.
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(query);
  FcConfigDestroy(config);
  if (file.empty()) throw std::runtime_error("no font found for " + pattern);
  return file;
}

Mask RenderText(const std::string& fontFile, int pixelSize, const std::string& text) {
  // SDL_ttf is started on first use and left running for later calls.
  if (!TTF_WasInit() && TTF_Init() != 0)
    throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
  TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pixelSize);
  if (!font) throw std::runtime_error("cannot open font " + fontFile + ": " + TTF_GetError());
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  TTF_CloseFont(font);
  if (!rendered) throw std::runtime_error(std::string("cannot render text: ") + TTF_GetError());
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!argb) throw std::runtime_error(std::string("cannot convert text: ") + SDL_GetError());
  Mask mask;
  mask.width = argb->w;
  mask.height = argb->h;
  for (int y = 0; y < argb->h; ++y) {
    // The pitch is in bytes and may include padding, so rows are found by byte offset; the mask
    // itself is packed, as Mask::At needs.
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) mask.alpha.push_back((row[x] >> 24) / 255.0);
  }
  SDL_FreeSurface(argb);
  return mask;
}

}  // namespace shapes
