// Sprite sheets: cutting into patterns, the three ways of drawing them, and
// the merged colour table.
#include "platform/image_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

namespace {

// sin(2*pi*i/256), exact at the quarter turns so that angles 0, 64, 128 and
// 192 map pixels without rounding noise.
struct TSineTable {
  double Value[256];
  TSineTable() {
    for (int i = 0; i < 256; ++i) Value[i] = std::sin(2.0 * std::numbers::pi * i / 256.0);
    Value[0] = 0.0;
    Value[64] = 1.0;
    Value[128] = 0.0;
    Value[192] = -1.0;
  }
  double Sin(int64_t k) const { return Value[uint8_t(k)]; }
  double Cos(int64_t k) const { return Value[uint8_t(k + 64)]; }
};

const TSineTable& Sine() {
  static const TSineTable table;
  return table;
}

// A double as its bits, told apart exactly (the page's library has no
// std::bit_cast).
uint64_t Bits(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Narrows [k0, k1] to the steps k with lo <= start + k * step < hi.
void Within(int64_t start, int64_t step, int64_t lo, int64_t hi, int64_t& k0, int64_t& k1) {
  auto floorDiv = [](int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); };
  if (step == 0) {
    if (!(start >= lo && start < hi)) k1 = k0 - 1;
    return;
  }
  int64_t first, last;
  if (step > 0) {
    first = floorDiv(lo - start + step - 1, step);  // ceil((lo - start) / step)
    last = floorDiv(hi - start - 1, step);
  } else {
    first = floorDiv(start - hi, -step) + 1;
    last = floorDiv(start - lo, -step);
  }
  k0 = std::max(k0, first);
  k1 = std::min(k1, last);
}

// Copies a row of a sprite but for its key colour. A select rather than a
// skipped store, so the loop vectorises; the page's compiler does not see
// that by itself.
void KeyedCopy(const uint32_t* src, uint32_t* out, int count, uint32_t key) {
  int i = 0;
#ifdef __wasm_simd128__
  const v128_t keys = wasm_i32x4_splat(int32_t(key));
  for (; i + 4 <= count; i += 4) {
    const v128_t drawn = wasm_v128_load(src + i), under = wasm_v128_load(out + i);
    wasm_v128_store(out + i, wasm_v128_bitselect(under, drawn, wasm_i32x4_eq(drawn, keys)));
  }
#endif
  for (; i < count; ++i) out[i] = src[i] != key ? src[i] : out[i];
}

void RefuseWhileLocked(const TDirectDrawSurface& dest) {
  if (dest.Locked()) throw std::logic_error("sprite drawn while the surface's canvas is held");
}

// Columns (or rows) of whole patterns along one side of a sheet.
int64_t WholePatterns(int64_t side, int64_t pattern, int64_t skip) {
  if (pattern <= 0 || side < pattern) return 0;
  skip = std::max<int64_t>(skip, 0);
  return (side - pattern) / (pattern + skip) + 1;
}

constexpr std::array<TRGB, 16> FixedColors = {{
    {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0},
    {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
}};

}  // namespace

int TPictureCollectionItem::PatternCount() const {
  int64_t columns = WholePatterns(Picture.Width, PatternWidth, SkipWidth);
  int64_t rows = WholePatterns(Picture.Height, PatternHeight, SkipHeight);
  return int(std::min<int64_t>(columns * rows, INT32_MAX));
}

void TPictureCollectionItem::Restore() {
  if (Picture.Width < 0 || Picture.Height < 0 ||
      Picture.Pixels.size() != size_t(Picture.Width) * size_t(Picture.Height))
    throw std::runtime_error("sheet \"" + Name + "\" has a picture whose pixels do not match its size");
  // The back surface is true colour, so converting is packing.
  pixels_.resize(Picture.Pixels.size());
  std::transform(Picture.Pixels.begin(), Picture.Pixels.end(), pixels_.begin(), PackRGB);
  key_ = PackRGB(TransparentColor);
  turned_.clear();
  ready_ = true;
}

void TPictureCollectionItem::Finalize() {
  ready_ = false;
  turned_.clear();
  pixels_.clear();
  pixels_.shrink_to_fit();
}

namespace {

// Where one pattern sits in the converted sheet.
struct TPatternView {
  const uint32_t* Origin;  // top-left pixel
  int64_t Stride;          // sheet width
  int64_t W, H;
};

}  // namespace

// Shared guards of the three draws; fills the view when there is something
// to draw.
static bool ViewPattern(const TPictureCollectionItem& item, const std::vector<uint32_t>& pixels,
                        bool ready, int pattern, TPatternView& view) {
  if (!ready || pattern < 0 || pattern >= item.PatternCount()) return false;
  // The picture may have been replaced since the sheet was cut.
  if (pixels.size() != size_t(item.Picture.Width) * size_t(item.Picture.Height)) return false;
  // Geometry is read afresh, so the view stays inside the sheet even if the
  // pattern size was changed after cutting.
  const int64_t columns = WholePatterns(item.Picture.Width, item.PatternWidth, item.SkipWidth);
  int64_t column = pattern % columns, row = pattern / columns;
  int64_t left = column * (int64_t(item.PatternWidth) + std::max(item.SkipWidth, 0));
  int64_t top = row * (int64_t(item.PatternHeight) + std::max(item.SkipHeight, 0));
  view.Stride = item.Picture.Width;
  view.Origin = pixels.data() + top * view.Stride + left;
  view.W = item.PatternWidth;
  view.H = item.PatternHeight;
  return true;
}

void TPictureCollectionItem::Draw(TDirectDrawSurface& dest, int x, int y, int pattern) const {
  RefuseWhileLocked(dest);
  TPatternView view;
  if (!ViewPattern(*this, pixels_, ready_, pattern, view)) return;
  int64_t left = std::max<int64_t>(x, 0), right = std::min<int64_t>(int64_t(x) + view.W, dest.Width());
  int64_t top = std::max<int64_t>(y, 0), bottom = std::min<int64_t>(int64_t(y) + view.H, dest.Height());
  if (left >= right || top >= bottom) return;
  for (int64_t dy = top; dy < bottom; ++dy) {
    const uint32_t* src = view.Origin + (dy - y) * view.Stride + (left - x);
    uint32_t* out = &dest.At(int(left), int(dy));
    int64_t count = right - left;
    if (!Transparent) {
      std::copy(src, src + count, out);
      continue;
    }
    KeyedCopy(src, out, int(count), key_);
  }
}

void TPictureCollectionItem::DrawRotate(TDirectDrawSurface& dest, int x, int y, int width,
                                        int height, int pattern, double centerX, double centerY,
                                        int angle) const {
  RefuseWhileLocked(dest);
  if (width == 0 || height == 0) return;
  TPatternView view;
  if (!ViewPattern(*this, pixels_, ready_, pattern, view)) return;
  if (!std::isfinite(centerX) || !std::isfinite(centerY)) return;

  const double cosA = Sine().Cos(angle), sinA = Sine().Sin(angle);
  const double W = width, H = height, w = double(view.W), h = double(view.H);

  // The four corners of the scaled image on the surface.
  double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
  for (double p : {0.0, W})
    for (double q : {0.0, H}) {
      double dx = p - centerX * W, dy = q - centerY * H;
      double sx = x + dx * cosA - dy * sinA, sy = y + dx * sinA + dy * cosA;
      minX = std::min(minX, sx), maxX = std::max(maxX, sx);
      minY = std::min(minY, sy), maxY = std::max(maxY, sy);
    }
  // Every surface pixel inside the box, clipped; the u/v test below decides
  // which of them the image covers, so a hair of slack costs nothing.
  constexpr double Slack = 1e-9;
  double fx0 = std::max(std::ceil(minX - Slack), 0.0);
  double fx1 = std::min(std::floor(maxX + Slack), double(dest.Width() - 1));
  double fy0 = std::max(std::ceil(minY - Slack), 0.0);
  double fy1 = std::min(std::floor(maxY + Slack), double(dest.Height() - 1));
  if (!(fx0 <= fx1 && fy0 <= fy1)) return;
  const int x0 = int(fx0), x1 = int(fx1), y0 = int(fy0), y1 = int(fy1);

  // u and v are evaluated as written, relative to (x, y), so that pixels
  // on whole pattern positions never fall to the wrong side by rounding.
  // They depend on px - x and py - y alone, so which pattern pixel lands
  // where around (x, y) is worked out once for a set of arguments and kept.
  const double su = w / W, sv = h / H;
  const double cu = centerX * w, cv = centerY * h;
  auto exactU = [&](double dx, double rowU) { return cu + su * (dx * cosA + rowU); };
  auto exactV = [&](double dx, double rowV) { return cv + sv * (rowV - dx * sinA); };

  // The box around (x, y) of the pixels that can be covered, with two
  // pixels to spare for the rounding of the surface box above.
  double rMinX = INFINITY, rMaxX = -INFINITY, rMinY = INFINITY, rMaxY = -INFINITY;
  for (double p : {0.0, W})
    for (double q : {0.0, H}) {
      double dx = p - centerX * W, dy = q - centerY * H;
      double sx = dx * cosA - dy * sinA, sy = dx * sinA + dy * cosA;
      rMinX = std::min(rMinX, sx), rMaxX = std::max(rMaxX, sx);
      rMinY = std::min(rMinY, sy), rMaxY = std::max(rMaxY, sy);
    }
  constexpr double Reach = 1 << 14;
  const bool stepped = view.W <= 4096 && view.H <= 4096 && std::abs(centerX) <= 16 &&
                       std::abs(centerY) <= 16 && std::floor(rMinX) - 2 >= -Reach &&
                       std::ceil(rMaxX) + 2 <= Reach && std::floor(rMinY) - 2 >= -Reach &&
                       std::ceil(rMaxY) + 2 <= Reach &&
                       x0 >= int64_t(x) + int64_t(std::floor(rMinX)) - 2 &&
                       x1 <= int64_t(x) + int64_t(std::ceil(rMaxX)) + 2 &&
                       y0 >= int64_t(y) + int64_t(std::floor(rMinY)) - 2 &&
                       y1 <= int64_t(y) + int64_t(std::ceil(rMaxY)) + 2 &&
                       (std::ceil(rMaxX) - std::floor(rMinX) + 5) * (std::ceil(rMaxY) - std::floor(rMinY) + 5) <=
                           TurnedShapePixels &&
                       view.H * view.Stride < INT32_MAX;
  if (!stepped) {
    for (int py = y0; py <= y1; ++py) {
      const double rowU = (py - double(y)) * sinA, rowV = (py - double(y)) * cosA;
      uint32_t* out = &dest.At(0, py);
      // Only the stretch of the row where u and v can lie inside the
      // pattern: both are linear in px, so solve for their bounds, with a
      // pixel of slack either side; the exact test still decides each pixel.
      int rx0 = x0, rx1 = x1;
      auto narrow = [&](double base, double slope, double limit) {
        // base + slope * dx within [0, limit), dx = px - x
        if (slope == 0) {
          if (!(base >= 0 && base < limit)) rx1 = rx0 - 1;
          return;
        }
        double a = (0 - base) / slope, b = (limit - base) / slope;
        if (a > b) std::swap(a, b);
        const double lo = std::floor(a + double(x)) - 1, hi = std::ceil(b + double(x)) + 1;
        if (lo > rx0) rx0 = lo > double(rx1) ? rx1 + 1 : int(lo);
        if (hi < rx1) rx1 = hi < double(rx0) ? rx0 - 1 : int(hi);
      };
      narrow(cu + su * rowU, su * cosA, w);
      narrow(cv + sv * rowV, -sv * sinA, h);
      for (int px = rx0; px <= rx1; ++px) {
        const double u = exactU(px - double(x), rowU), v = exactV(px - double(x), rowV);
        if (!(u >= 0 && u < w && v >= 0 && v < h)) continue;
        const uint32_t pixel = view.Origin[int64_t(v) * view.Stride + int64_t(u)];
        if (Transparent && pixel == key_) continue;
        out[px] = pixel;
      }
    }
    return;
  }

  const TTurnedKey key{view.Origin - pixels_.data(), view.Stride, view.W, view.H, width, height,
                       Bits(centerX), Bits(centerY), uint8_t(angle), Transparent};
  auto found = turned_.find(key);
  if (found == turned_.end()) {
    if (turned_.size() >= TurnedShapesKept) turned_.clear();
    found = turned_.emplace(key, TTurnedShape{}).first;
    TTurnedShape& shape = found->second;
    const int64_t bx0 = int64_t(std::floor(rMinX)) - 2, bx1 = int64_t(std::ceil(rMaxX)) + 2;
    const int64_t by0 = int64_t(std::floor(rMinY)) - 2, by1 = int64_t(std::ceil(rMaxY)) + 2;
    // Along a row u and v are stepped in 32.32 fixed point, which picks the
    // same pixel as the formulas wherever the stepped value lies further
    // than Near from a whole number: within the bounds above the two differ
    // by less than 2^-16 over a row. Closer than that, the formulas decide.
    constexpr int64_t One = int64_t(1) << 32, Near = int64_t(1) << 20;
    const int64_t stepU = std::llround(su * cosA * double(One));
    const int64_t stepV = std::llround(-sv * sinA * double(One));
    const int64_t du = cosA != 0 ? stepU : 0, dv = sinA != 0 ? stepV : 0;
    // Where a coordinate does not move along the row (a quarter turn), the
    // formula's value is the same at every pixel: kept mid-pixel, it is
    // never near a whole number.
    auto fixedStart = [&](double exact, bool moves) {
      return moves ? int64_t(exact * double(One)) : int64_t(std::floor(exact)) * One + One / 2;
    };
    const int64_t pw = view.W, ph = view.H;
    shape.Top = int(by0);
    // Pattern pixels that show (on the pattern, not the key colour), in
    // runs along each row.
    auto add = [&](int64_t dx, int64_t offset) {
      if (offset < 0 || (Transparent && view.Origin[offset] == key_)) return;
      const size_t rowRuns = shape.RowRuns.back();
      if (shape.Runs.size() > rowRuns && shape.Runs.back().Left + shape.Runs.back().Count == dx)
        ++shape.Runs.back().Count;
      else
        shape.Runs.push_back({int(dx), 1, shape.Offsets.size()});
      shape.Offsets.push_back(int32_t(offset));
    };
    for (int64_t dy = by0; dy <= by1; ++dy) {
      const double rowU = double(dy) * sinA, rowV = double(dy) * cosA;
      int64_t fu = fixedStart(exactU(double(bx0), rowU), cosA != 0);
      int64_t fv = fixedStart(exactV(double(bx0), rowV), sinA != 0);
      // The steps k whose stepped u and v lie within Near of the pattern or
      // inside it; further out the formulas' pixel is off the pattern too.
      int64_t k0 = 0, k1 = bx1 - bx0;
      Within(fu, du, -Near, pw * One + Near, k0, k1);
      Within(fv, dv, -Near, ph * One + Near, k0, k1);
      shape.RowRuns.push_back(shape.Runs.size());
      if (k0 > k1) continue;
      fu += k0 * du, fv += k0 * dv;
      for (int64_t k = k0; k <= k1; ++k, fu += du, fv += dv) {
        if ((uint32_t(fu + Near) < uint32_t(2 * Near)) | (uint32_t(fv + Near) < uint32_t(2 * Near))) {
          const double u = exactU(double(bx0 + k), rowU), v = exactV(double(bx0 + k), rowV);
          if (u >= 0 && u < w && v >= 0 && v < h) add(bx0 + k, int64_t(v) * view.Stride + int64_t(u));
        } else {
          add(bx0 + k, (fv >> 32) * view.Stride + (fu >> 32));
        }
      }
    }
    shape.RowRuns.push_back(shape.Runs.size());
  }

  // The kept shape drawn, its runs clipped to the surface's box.
  const TTurnedShape& shape = found->second;
  for (int py = y0; py <= y1; ++py) {
    const int64_t row = int64_t(py) - y - shape.Top;
    if (row < 0 || row + 1 >= int64_t(shape.RowRuns.size())) continue;
    uint32_t* out = &dest.At(0, py);
    for (size_t r = shape.RowRuns[size_t(row)]; r < shape.RowRuns[size_t(row) + 1]; ++r) {
      const TTurnedRun& run = shape.Runs[r];
      const int64_t left = int64_t(x) + run.Left;
      const int64_t from = std::max<int64_t>(left, x0), to = std::min<int64_t>(left + run.Count - 1, x1);
      const int32_t* offsets = shape.Offsets.data() + run.First;
      for (int64_t px = from; px <= to; ++px) out[px] = view.Origin[offsets[px - left]];
    }
  }
}

void TPictureCollectionItem::DrawWaveX(TDirectDrawSurface& dest, int x, int y, int width,
                                       int height, int pattern, int amplitude, int wavelength,
                                       int phase) const {
  RefuseWhileLocked(dest);
  if (width <= 0 || height <= 0) return;
  TPatternView view;
  if (!ViewPattern(*this, pixels_, ready_, pattern, view)) return;

  const int64_t W = width, H = height, w = view.W, h = view.H;
  const int64_t turn = wavelength == 0 ? 0 : int64_t(16777216) / wavelength;
  // Only rows that land on the surface are visited.
  const int64_t jFirst = std::max<int64_t>(0, -int64_t(y));
  const int64_t jEnd = std::min<int64_t>(H, int64_t(dest.Height()) - y);
  // Stepping a source column along a row exactly: floor(c*w/W) advances by
  // w div W, plus one whenever the remainder wraps.
  const int64_t stepWhole = w / W, stepRest = w % W;
  for (int64_t j = jFirst; j < jEnd; ++j) {
    const int64_t k = (int64_t(phase) * 65536 + j * turn) / 65536;
    const int64_t shift = std::llround(double(amplitude) * Sine().Sin(k));
    const int64_t rowLeft = int64_t(x) + shift;
    const int64_t left = std::max<int64_t>(rowLeft, 0);
    const int64_t right = std::min<int64_t>(rowLeft + W, dest.Width());
    if (left >= right) continue;  // shifted wholly off the surface
    const uint32_t* src = view.Origin + (j * h / H) * view.Stride;
    uint32_t* out = &dest.At(0, int(y + j));
    int64_t c = left - rowLeft;
    int64_t column = c * w / W, rest = c * w % W;
    for (int64_t dx = left; dx < right; ++dx) {
      uint32_t pixel = src[column];
      if (!(Transparent && pixel == key_)) out[dx] = pixel;
      column += stepWhole;
      rest += stepRest;
      if (rest >= W) rest -= W, ++column;
    }
  }
}

void TPictureCollection::MakeColorTable() {
  ColorTable.fill(TRGB{});
  std::array<bool, 256> assigned{};
  for (int i = 0; i < 8; ++i) {
    ColorTable[i] = FixedColors[i];
    ColorTable[248 + i] = FixedColors[8 + i];
    assigned[i] = assigned[248 + i] = true;
  }
  for (const TPictureCollectionItem& item : Items) {
    if (item.Picture.BitCount > 8) continue;
    for (const TRGB& color : item.Picture.Palette) {
      bool present = false;
      for (int i = 0; i < 256 && !present; ++i) present = assigned[i] && ColorTable[i] == color;
      if (present) continue;
      auto free = std::find(assigned.begin(), assigned.end(), false);
      if (free == assigned.end()) continue;  // table full: dropped
      size_t entry = size_t(free - assigned.begin());
      ColorTable[entry] = color;
      assigned[entry] = true;
    }
  }
}
