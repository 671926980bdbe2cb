// Draws the sixteen sprite sheets of the game and writes them as BMP files
// into the folder given on the command line (assets/sheets/).
// Usage: muruka2-make-sheets OUTPUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/bitmap.h"
#include "tools/assets/logo.h"
#include "tools/assets/raster.h"
#include "tools/assets/shapes.h"

using raster::Color;
using raster::Picture;
using raster::Rgb;
using shapes::Palette5;

namespace {

// Background colours of the sheets. Tiles, Drop and Burst name no pure black in their palettes and
// can use Black. Hazard, Target and Pointer paint pure black pupils, knobs or outlines, so they
// take a green that stays distinct from their own paint.
constexpr TRGB Black{0, 0, 0};
constexpr TRGB Lime{0, 255, 0};
constexpr TRGB TargetKey{51, 255, 51};

void Write(const std::string& folder, const std::string& name, const TBitmap& bitmap) {
  std::vector<uint8_t> bytes = EncodeBmp(bitmap);
  std::string path = folder + "/" + name + ".bmp";
  // The folder must exist already, since ofstream creates none. If the open fails, the write does
  // nothing and the stream stays failed, so the one check below catches that case too.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
  std::printf("%s %dx%d %d bit\n", path.c_str(), bitmap.Width, bitmap.Height, bitmap.BitCount);
}

// ---- Tiles: the bush block and the four arrows -----------------------------

void DrawBush(Picture& p, int x0) {
  double cx = x0 + 16, cy = 12;
  // A dark-red trunk that flares into roots.
  std::vector<shapes::Point> trunk = {{cx - 2.8, cy + 6}, {cx + 2.8, cy + 6}, {cx + 3.2, 27.5}, {cx + 7.5, 31.5},
                                      {cx - 7.5, 31.5},   {cx - 3.2, 27.5}};
  Palette5 bark{Rgb(51, 0, 0), Rgb(153, 0, 0), Rgb(204, 51, 51), Rgb(255, 102, 102), Rgb(51, 0, 0)};
  // The trunk goes first because the leaves must cover its top: it starts at y = 18, while the
  // ball reaches down to at least y = 22.
  p.Paint(x0, 0, 32, 32, shapes::Pillow([=](double x, double y) { return shapes::PolygonDistance(trunk, x, y); },
                                        3, bark));
  // The ball of leaves: a round outline with small bumps and leafy speckles.
  auto bush = [=](double x, double y) {
    // The radius ripples with the angle, between 10.55 and 12.65. Both multipliers of the angle
    // are whole numbers, so the outline closes without a step where atan2 jumps from pi to -pi.
    double a = std::atan2(y - cy, x - cx);
    double r = 11.6 + 0.7 * std::sin(12 * a + 0.4) + 0.35 * std::sin(7 * a + 1.9);
    return std::hypot(x - cx, y - cy) - r;
  };
  Palette5 leaves{Rgb(0, 51, 0), Rgb(0, 153, 0), Rgb(102, 204, 51), Rgb(204, 255, 153), Rgb(0, 51, 0)};
  p.Paint(x0, 0, 32, 32, [=](double x, double y) -> Color {
    double d = bush(x, y);
    if (d > 0) return {};
    // The rim is settled before any noise is read, which keeps the dark outline unbroken.
    if (d > -1.0) return leaves.rim;
    // A ball whose surface is broken up into clumps of leaves.
    const double r = 12.5;
    // Noise tilts only the x and y parts of the normal. The depth comes from a smooth sphere of
    // radius 12.5, so the clumps change the shading but not the overall roundness.
    double nx = x - cx + 5 * (raster::Noise(x * 0.7, y * 0.7, 3) - 0.5);
    double ny = y - cy + 5 * (raster::Noise(x * 0.7, y * 0.7, 4) - 0.5);
    double nz = std::sqrt(std::max(1.0, r * r - (x - cx) * (x - cx) - (y - cy) * (y - cy)));
    Color c = shapes::Lit(nx, ny, nz, leaves);
    double n = raster::Noise(x * 0.9, y * 0.9, 7);
    if (n > 0.74) return raster::Mix(c, Rgb(0, 51, 0), 0.5);  // shadowed gaps between clumps
    return c;
  });
}

void DrawArrow(Picture& p, int x0, int facing) {
  double cx = x0 + 16, cy = 16;
  Palette5 orange{Rgb(153, 51, 0), Rgb(255, 153, 0), Rgb(255, 204, 51), Rgb(255, 255, 204), Rgb(102, 51, 0)};
  p.Paint(x0, 0, 32, 32, shapes::Teardrop(cx, cy, facing, 5.5, 9.6, 19.5, orange));
}

TBitmap Tiles() {
  Picture p(160, 32);
  DrawBush(p, 0);
  // Cell 0 holds the bush, and cells 1 to 4 hold the arrows with facings 0 to 3.
  for (int i = 1; i <= 4; ++i) DrawArrow(p, i * 32, i - 1);
  return raster::Quantise(p, 8, true, Black);
}

// ---- Drop: a long olive drop, thick end leading ----------------------------

TBitmap Drop() {
  Picture p(128, 32);
  Palette5 olive{Rgb(51, 51, 0), Rgb(153, 153, 0), Rgb(204, 204, 51), Rgb(255, 255, 204), Rgb(51, 51, 0)};
  // Facings two apart are opposite, so cells 0, 1, 2 and 3 ask for teardrops facing 2, 3, 0 and 1.
  for (int i = 0; i < 4; ++i) {
    double cx = i * 32 + 16, cy = 16;
    // Round end ahead, tail behind: a teardrop facing the opposite way.
    p.Paint(i * 32, 0, 32, 32, shapes::Teardrop(cx, cy, (i + 2) % 4, 7, 6.8, 22, olive));
  }
  return raster::Quantise(p, 8, true, Black);
}

// ---- Hazard: a turning brown head with two knobs ---------------------------

struct Projected {
  double x, y, z;  // screen position and depth towards the viewer
};

// A point on a sphere at elevation and azimuth (degrees; azimuth 0 faces the
// viewer, 90 faces right).
Projected OnSphere(double cx, double cy, double r, double elevation, double azimuth) {
  double e = elevation * M_PI / 180, a = azimuth * M_PI / 180;
  // Screen y grows downwards, so a positive elevation is subtracted. The depth is a cosine and is
  // not scaled by r: 1 faces the viewer, 0 lies on the outline and a negative value is on the far
  // side. Elevation 0 with azimuth 90 gives x = cx + r and a depth of about 0.
  return {cx + r * std::cos(e) * std::sin(a), cy - r * std::sin(e), std::cos(e) * std::cos(a)};
}

void DrawHazardFrame(Picture& p, int x0, double facing) {
  double cx = x0 + 16, cy = 17.5, r = 11.5;
  Palette5 skin{Rgb(51, 0, 0), Rgb(153, 102, 51), Rgb(204, 153, 102), Rgb(255, 204, 153), Rgb(51, 0, 0)};
  Palette5 knob{Rgb(0, 0, 0), Rgb(51, 51, 51), Rgb(102, 51, 51), Rgb(153, 102, 102), Rgb(0, 0, 0)};
  Projected knobs[2] = {OnSphere(cx, cy, r + 2, 58, facing - 42), OnSphere(cx, cy, r + 2, 58, facing + 42)};
  auto drawKnob = [&](const Projected& k) {
    p.Paint(x0, 0, 32, 32,
            shapes::Pillow([=](double x, double y) { return raster::CircleDistance(x, y, k.x, k.y, 3.4); }, 3, knob));
  };
  // Depth is handled by paint order alone: knobs on the far side, then the head and face, then the
  // near knobs. At facing 90 the knobs sit at azimuths 48 and 132, so the first is drawn after the
  // head and the second before it.
  for (const auto& k : knobs)
    if (k.z < 0) drawKnob(k);
  p.Paint(x0, 0, 32, 32,
          shapes::Pillow([=](double x, double y) { return raster::CircleDistance(x, y, cx, cy, r); }, r, skin));
  // Face features ride on the sphere and squash as they turn away.
  for (int side = -1; side <= 1; side += 2) {
    Projected eye = OnSphere(cx, cy, r, 12, facing + side * 28);
    // Leaves out eyes on the far side or too near the outline, which also keeps the divisions by
    // squash away from zero. At facing 90 the eye at azimuth 62 has depth 0.46 and is drawn at
    // under half its width, while the one at 118 is skipped together with its pupil and brow.
    if (eye.z <= 0.15) continue;
    double squash = eye.z;
    auto eyeShape = [=](double x, double y) {
      // Scaled so that the edge lies at 0 and the centre at -1. The sign tells inside from
      // outside, but the value is not a distance in pixels.
      return std::hypot((x - eye.x) / (2.1 * squash), (y - eye.y) / 2.3) - 1;
    };
    p.Paint(x0, 0, 32, 32, shapes::Flat(eyeShape, Rgb(255, 255, 204)));
    double px = eye.x - side * 0.4 * squash + (facing > 0 && facing < 180 ? 0.8 : 0);
    p.Paint(x0, 0, 32, 32, shapes::Flat([=](double x, double y) {
      return std::hypot((x - px) / (1.2 * squash), (y - eye.y - 0.2) / 1.4) - 1;
    }, Rgb(0, 0, 0)));
    // An angry brow slanting down to the middle.
    Projected inner = OnSphere(cx, cy, r, 28, facing + side * 10);
    Projected outer = OnSphere(cx, cy, r, 33, facing + side * 44);
    p.Paint(x0, 0, 32, 32, shapes::Flat([=](double x, double y) {
      return raster::SegmentDistance(x, y, inner.x, inner.y + 1, outer.x, outer.y) - 1.1;
    }, Rgb(51, 0, 0)));
  }
  // A round nose that sticks out past the outline when seen from the side.
  Projected nose = OnSphere(cx, cy, r + 0.6, -8, facing);
  // In both side views the depth is zero but for rounding, which can fall on either side. The
  // negative limit keeps the nose in both of them and still drops it at facing 180.
  if (nose.z > -0.1) {
    Palette5 noseSkin{Rgb(51, 0, 0), Rgb(153, 51, 0), Rgb(204, 102, 51), Rgb(255, 204, 153), Rgb(51, 0, 0)};
    p.Paint(x0, 0, 32, 32, shapes::Pillow([=](double x, double y) {
      return raster::CircleDistance(x, y, nose.x, nose.y, 2.4);
    }, 2.4, noseSkin));
  }
  Projected mouth = OnSphere(cx, cy, r, -36, facing);
  // Hides the mouth in the side and back views and keeps w well above zero for the divisions in
  // grin. Seen from the front, the depth is 0.81 and w is 4.45.
  if (mouth.z > 0.2) {
    double w = 5.5 * mouth.z;
    auto grin = [=](double x, double y) { return std::hypot((x - mouth.x) / w, (y - mouth.y) / 2.2) - 1; };
    p.Paint(x0, 0, 32, 32, shapes::Flat(grin, Rgb(102, 0, 0)));
    p.Paint(x0, 0, 32, 32, shapes::Flat([=](double x, double y) {
      // Two fangs hanging from the upper lip.
      if (grin(x, y) > 0) return 1.0;
      // Each fang is a triangle pointing down: 1.1 to either side at mouth.y - 2, narrowing to
      // nothing at mouth.y + 0.2. The test above clips both to the mouth, and the smaller of the
      // two values joins them into one shape.
      double t1 = std::abs(x - (mouth.x - w * 0.4)) + (y - mouth.y + 2) * 0.5 - 1.1;
      double t2 = std::abs(x - (mouth.x + w * 0.4)) + (y - mouth.y + 2) * 0.5 - 1.1;
      return std::min(t1, t2);
    }, Rgb(255, 255, 255)));
  }
  for (const auto& k : knobs)
    if (k.z >= 0) drawKnob(k);
}

TBitmap Hazard() {
  Picture p(128, 32);
  // Front, right, back and left. At 180 the eyes, nose and mouth all fail their depth tests, so
  // that frame is a bare head over its knobs.
  const double facings[4] = {0, 90, 180, 270};
  for (int i = 0; i < 4; ++i) DrawHazardFrame(p, i * 32, facings[i]);
  return raster::Quantise(p, 8, true, Lime);
}

// ---- Target: a bald yellow face with heavy brows and a wide red mouth ------

struct FaceMove {
  // All in pixels. A positive bob lowers the whole face and a positive brow lifts the brows
  // further from the eyes. The mouth values are half sizes of its ellipse and must not be zero, as
  // DrawTargetFrame divides by them.
  double bob, brow, mouthOpen, mouthWide;
};

void DrawTargetFrame(Picture& p, int x0, const FaceMove& m) {
  double cx = x0 + 16, cy = 16 + m.bob, r = 13.5;
  Palette5 skin{Rgb(153, 102, 0), Rgb(255, 204, 0), Rgb(255, 255, 102), Rgb(255, 255, 255), Rgb(102, 51, 0)};
  p.Paint(x0, 0, 32, 32,
          shapes::Pillow([=](double x, double y) { return raster::CircleDistance(x, y, cx, cy, r); }, r, skin));
  for (int side = -1; side <= 1; side += 2) {
    double ex = cx + side * 4.8, ey = cy - 1.5;
    // Heavy brows: thick bars that sink toward the nose.
    double bx0 = cx + side * 1.6, by0 = cy - 4.6 - m.brow + 1.2;
    double bx1 = cx + side * 8.8, by1 = cy - 6.6 - m.brow;
    p.Paint(x0, 0, 32, 32, shapes::Flat([=](double x, double y) {
      return raster::SegmentDistance(x, y, bx0, by0, bx1, by1) - 1.9;
    }, Rgb(51, 0, 0)));
    p.Paint(x0, 0, 32, 32, shapes::Flat([=](double x, double y) {
      return std::hypot((x - ex) / 1.5, (y - ey) / 2.0) - 1;
    }, Rgb(0, 0, 0)));
    p.Paint(x0, 0, 32, 32, shapes::Flat([=](double x, double y) {
      // The offset ignores side, so the glint sits at the upper left of both eyes instead of being
      // mirrored.
      return raster::CircleDistance(x, y, ex - 0.5, ey - 0.9, 0.55);
    }, Rgb(255, 255, 255)));
  }
  // The wide red mouth: a dark outline, red lips and a darker throat.
  double my = cy + 5.2, mw = m.mouthWide, mh = m.mouthOpen;
  // The larger of the two values keeps only what lies inside both shapes: an ellipse, and the area
  // below a curved upper lip. With mw = 8.5 the lip is 0.08 * 8.5 = 0.68 pixels lower at the
  // corners than in the middle.
  auto mouth = [=](double x, double y) {
    double top = my - 1.0;
    double edge = std::hypot((x - cx) / mw, (y - top) / mh) - 1;
    return std::max(edge, top - 0.6 - y + 0.08 * (x - cx) * (x - cx) / mw);
  };
  // Taking 0.12 off grows the ellipse by 12 percent, about 1 pixel at the sides when mw is 8.5.
  // The red mouth and then the throat are painted over it, which leaves the dark ring showing.
  p.Paint(x0, 0, 32, 32, shapes::Flat([=](double x, double y) { return mouth(x, y) - 0.12; }, Rgb(102, 0, 0)));
  p.Paint(x0, 0, 32, 32, shapes::Flat(mouth, Rgb(255, 0, 0)));
  p.Paint(x0, 0, 32, 32, shapes::Flat([=](double x, double y) {
    return std::hypot((x - cx) / (mw * 0.6), (y - my - mh * 0.25) / (mh * 0.45)) - 1;
  }, Rgb(153, 0, 0)));
}

TBitmap Target() {
  Picture p(128, 32);
  // In the second frame the face rises by 0.6 and the brows by another 1.2, so they move 1.8
  // pixels up in the cell while the mouth opens widest.
  const FaceMove moves[4] = {{0, 0, 4.0, 8.5}, {-0.6, 1.2, 5.2, 9.0}, {0.4, 0.4, 3.0, 9.5}, {0, -0.8, 4.4, 8.0}};
  for (int i = 0; i < 4; ++i) DrawTargetFrame(p, i * 32, moves[i]);
  return raster::Quantise(p, 8, true, TargetKey);
}

// ---- Burst: a red and yellow star growing ---------------------------------

TBitmap Burst() {
  Picture p(128, 32);
  const double radii[4] = {6, 9.5, 12.5, 15.5};
  for (int i = 0; i < 4; ++i) {
    double cx = i * 32 + 16, cy = 16, ro = radii[i];
    std::vector<shapes::Point> star;
    const int spikes = 12;
    for (int k = 0; k < spikes * 2; ++k) {
      // Points are 15 degrees apart, and each frame turns the star by a further 7.5 degrees, so it
      // spins a little as it grows.
      double a = (k + 0.5 * i) * M_PI / spikes;
      // Even points are tips and odd points are notches. The sine varies the tips between 0.76 and
      // 1.0 of ro, never beyond it, so the largest star with ro = 15.5 still fits its 32 pixel
      // cell.
      double rr = (k % 2 == 0) ? ro * (0.88 + 0.12 * std::sin(k * 2.3 + i)) : ro * 0.48;
      star.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    auto dist = [=](double x, double y) { return shapes::PolygonDistance(star, x, y); };
    p.Paint(i * 32, 0, 32, 32, [=](double x, double y) -> Color {
      double d = dist(x, y);
      if (d > 0) return {};
      if (d > -0.9) return Rgb(153, 0, 0);
      // Colour follows the distance from the centre as a share of ro, so the bands grow with the
      // star. In the last frame white turns to yellow by 3.9 pixels and to orange by 8.5.
      double t = std::hypot(x - cx, y - cy) / ro;
      if (t < 0.25) return raster::Mix(Rgb(255, 255, 255), Rgb(255, 255, 0), t / 0.25);
      if (t < 0.55) return raster::Mix(Rgb(255, 255, 0), Rgb(255, 153, 0), (t - 0.25) / 0.3);
      return raster::Mix(Rgb(255, 102, 0), Rgb(255, 0, 0), (t - 0.55) / 0.35);
    });
  }
  return raster::Quantise(p, 8, true, Black);
}

// ---- Word buttons and wedges -----------------------------------------------

struct ButtonLook {
  Color face, text, lightEdge, darkEdge;
  bool textShadow;
};

double RoundedRect(double x, double y, double x0, double y0, double w, double h, double radius) {
  // Folds the point into one quarter and measures it from the centre of the corner arc. The result
  // is negative inside: at the middle of a 63 by 31 plate with radius 5, qx is -26.5 and qy is
  // -10.5, giving -10.5 - 5 = -15.5, half the height.
  double qx = std::abs(x - (x0 + w / 2)) - (w / 2 - radius);
  double qy = std::abs(y - (y0 + h / 2)) - (h / 2 - radius);
  return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}

// A raised rounded plate: light top-left bevel, dark bottom-right bevel.
void DrawPlate(Picture& p, int x0, int w, int h, const ButtonLook& look) {
  p.Paint(x0, 0, w, h, [=](double x, double y) -> Color {
    double d = RoundedRect(x, y, x0 + 0.5, 0.5, w - 1, h - 1, 5);
    if (d > 0) return {};
    if (d > -1.0) return raster::Mix(look.darkEdge, Rgb(0, 0, 0), 0.5);
    if (d > -2.6) {
      // Splits the bevel along the diagonal from bottom left to top right, so light and dark meet
      // at those two corners.
      bool lit = (x - x0) / w + y / h < 1.0;
      return lit ? look.lightEdge : look.darkEdge;
    }
    // The face is lightest at the top, with 0.35 of the light edge mixed in, and fades to its
    // plain colour at the bottom.
    return raster::Mix(look.face, look.lightEdge, 0.35 * (1 - y / h));
  });
}

void DrawWord(Picture& p, int x0, int w, int h, const std::string& word, const ButtonLook& look) {
  // Static, so the font is looked up for the first word only and the path is reused for the rest.
  static const std::string font = shapes::FindFont("DejaVu Sans:bold");
  // The largest size up to 16 pixels that leaves a margin inside the plate.
  shapes::Mask mask = shapes::RenderText(font, 16, word);
  // For a 64 pixel plate the word may be 50 pixels wide. Size 10 is the last one tried and is used
  // even if the word is still wider.
  for (int size = 15; mask.width > w - 14 && size >= 10; --size) mask = shapes::RenderText(font, size, word);
  int tx = x0 + (w - mask.width) / 2, ty = (h - mask.height) / 2;
  if (look.textShadow)
    p.Paint(x0, 0, w, h, [&](double x, double y) -> Color {
      // Reading one pixel up and to the left moves the shadow one pixel down and to the right. It
      // is painted before the word so that the word covers it.
      double a = mask.At(int(x) - tx - 1, int(y) - ty - 1);
      return a > 0 ? Rgb(0, 0, 0, a * 0.8) : Color{};
    });
  p.Paint(x0, 0, w, h, [&](double x, double y) -> Color {
    double a = mask.At(int(x) - tx, int(y) - ty);
    return a > 0 ? Color{look.text.r, look.text.g, look.text.b, a} : Color{};
  });
}

TBitmap WordButton(const std::string& word, const ButtonLook& normal, const ButtonLook& lit, int bits) {
  Picture p(128, 32);
  // The plates have round corners and paint nothing outside them, so the black laid down here is
  // what shows there. The left half of the sheet is the normal look and the right half the lit
  // one.
  p.Clear(Rgb(0, 0, 0));
  DrawPlate(p, 0, 64, 32, normal);
  DrawWord(p, 0, 64, 32, word, normal);
  DrawPlate(p, 64, 64, 32, lit);
  DrawWord(p, 64, 64, 32, word, lit);
  return raster::Quantise(p, bits, false, Black);
}

// The looks come in pairs. Each normal one has white text with a shadow, and each lit one has a
// paler face and red text without a shadow.
const ButtonLook BlueNormal{Rgb(0, 0, 153), Rgb(255, 255, 255), Rgb(51, 102, 255), Rgb(0, 0, 102), true};
const ButtonLook BlueLit{Rgb(153, 204, 255), Rgb(255, 0, 0), Rgb(204, 255, 255), Rgb(102, 153, 204), false};
const ButtonLook GreenNormal{Rgb(0, 153, 0), Rgb(255, 255, 255), Rgb(51, 204, 51), Rgb(0, 102, 0), true};
const ButtonLook GreenLit{Rgb(204, 255, 204), Rgb(255, 0, 0), Rgb(255, 255, 255), Rgb(153, 204, 153), false};
const ButtonLook YellowNormal{Rgb(204, 204, 0), Rgb(255, 255, 255), Rgb(255, 255, 51), Rgb(153, 102, 0), true};
const ButtonLook YellowLit{Rgb(255, 255, 204), Rgb(255, 0, 0), Rgb(255, 255, 255), Rgb(204, 204, 153), false};
const ButtonLook PinkNormal{Rgb(204, 0, 204), Rgb(255, 255, 255), Rgb(255, 51, 255), Rgb(102, 0, 102), true};
const ButtonLook PinkLit{Rgb(255, 204, 255), Rgb(255, 0, 0), Rgb(255, 255, 255), Rgb(204, 153, 204), false};

// A long wedge on a plate, pointing right (or left when mirrored).
TBitmap Wedge(bool pointLeft) {
  Picture p(128, 21);
  p.Clear(Rgb(0, 0, 0));
  for (int i = 0; i < 2; ++i) {
    const ButtonLook& look = i == 0 ? PinkNormal : PinkLit;
    int x0 = i * 64;
    DrawPlate(p, x0, 64, 21, look);
    std::vector<shapes::Point> wedge = {{9, 4.5}, {56, 10.5}, {9, 16.5}};
    auto dist = [=](double x, double y) {
      double lx = x - x0;
      // Mirrors within the plate, so the tip moves from 56 to 8.
      if (pointLeft) lx = 64 - lx;
      return shapes::PolygonDistance(wedge, lx, y);
    };
    // The shift is applied before dist mirrors x, so the shadow falls down and to the right
    // whichever way the wedge points.
    if (look.textShadow)
      p.Paint(x0, 0, 64, 21, shapes::Flat([=](double x, double y) { return dist(x - 1, y - 1); }, Rgb(51, 0, 51, 0.8)));
    p.Paint(x0, 0, 64, 21, shapes::Flat(dist, look.text));
  }
  return raster::Quantise(p, 8, false, Black);
}

// ---- CellCursor and Pointer: 16-colour pixel work --------------------------

TBitmap CellCursor() {
  // These pixels are set directly, without Quantise, so the colours used must be entries of the
  // 16-colour palette for the 4-bit file to keep them exactly.
  TBitmap b{64, 32, 4, raster::VgaPalette(), std::vector<TRGB>(64 * 32, Black)};
  const TRGB outer[2] = {{255, 255, 255}, {0, 0, 255}};
  const TRGB inner[2] = {{255, 255, 0}, {255, 255, 255}};
  for (int i = 0; i < 2; ++i) {
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        // Counts pixels to the nearest side of the cell: x = 30, y = 10 gives 1 and lands on the
        // inner frame. Anything deeper stays black.
        int ring = std::min(std::min(x, 31 - x), std::min(y, 31 - y));
        if (ring == 0) b.Pixels[size_t(y) * 64 + i * 32 + x] = outer[i];
        if (ring == 1) b.Pixels[size_t(y) * 64 + i * 32 + x] = inner[i];
      }
    }
  }
  return b;
}

TBitmap Pointer() {
  // The tip is the top-left pixel, where clicks land, so the eye must go
  // there: a broad bright arrowhead with a white lit edge at the top left,
  // a thinner stick slanting down to the right, and a small darker yellow
  // end. K outline, W lit edge, M magenta, P shadow, O olive, Y yellow.
  static const char* const PointerRows[24] = {
      "K...........",  //
      "KK..........",  //
      "KWK.........",  //
      "KWMK........",  //
      "KWMMK.......",  //
      "KWMMMK......",  //
      "KWMMMMK.....",  //
      "KWMMMMMK....",  //
      "KWMMMMMMK...",  //
      "KWMMMMMMMK..",  //
      "KWMMMMMMMMK.",  //
      "KWMMMMMMKKKK",  //
      "KWMMKMMPK...",  //
      "KWMK.KMPK...",  //
      "KWK..KMPK...",  //
      "KK....KMPK..",  //
      "K.....KMPK..",  //
      ".......KMPK.",  //
      ".......KMPK.",  //
      "........KMPK",  //
      ".......KOYOK",  //
      ".......KOOOK",  //
      "........KKK.",  //
      "............",  //
  };
  // Starts out all Lime, and a dot in the rows falls through to the default case and leaves it so.
  // The loops read 24 rows of 12 characters without checking, so a changed drawing must keep that
  // size.
  TBitmap b{12, 24, 4, raster::VgaPalette(), std::vector<TRGB>(12 * 24, Lime)};
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 12; ++x) {
      TRGB& px = b.Pixels[size_t(y) * 12 + x];
      switch (PointerRows[y][x]) {
        case 'K': px = {0, 0, 0}; break;
        case 'W': px = {255, 255, 255}; break;
        case 'M': px = {255, 0, 255}; break;
        case 'P': px = {128, 0, 128}; break;
        case 'O': px = {128, 128, 0}; break;
        case 'Y': px = {255, 255, 0}; break;
        default: break;
      }
    }
  }
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  // The first sheet that fails ends the run with code 1, and the files written before it stay in
  // the folder. Code 2 is kept for a wrong command line.
  try {
    std::string out = argv[1];
    Write(out, "Tiles", Tiles());
    Write(out, "Drop", Drop());
    Write(out, "Hazard", Hazard());
    Write(out, "Target", Target());
    Write(out, "Burst", Burst());
    Write(out, "ResetButton", WordButton("Reset", BlueNormal, BlueLit, 8));
    // The one sheet written with 24 bits; the others have 8, or 4 for CellCursor and Pointer.
    Write(out, "TitleButton", WordButton("Title", BlueNormal, BlueLit, 24));
    Write(out, "Logo", MakeLogo());
    Write(out, "START", WordButton("START", GreenNormal, GreenLit, 8));
    Write(out, "EDIT", WordButton("EDIT", GreenNormal, GreenLit, 8));
    Write(out, "RIGHT", Wedge(false));
    Write(out, "LEFT", Wedge(true));
    Write(out, "CellCursor", CellCursor());
    Write(out, "LOAD", WordButton("LOAD", YellowNormal, YellowLit, 8));
    Write(out, "SAVE", WordButton("SAVE", YellowNormal, YellowLit, 8));
    Write(out, "Pointer", Pointer());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_sheets: %s\n", e.what());
    return 1;
  }
  return 0;
}
