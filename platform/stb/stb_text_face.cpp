/*
 * Turns UTF-8 text into an 8-bit coverage mask with stb_truetype, and measures it. The constructor
 * checks the font and reads its metrics; after that, Layout decodes the text, skips hidden
 * characters and places a box for each glyph. Width and Rasterise both work from that layout, so
 * for the same non-empty text and size the measured width is the mask's width. Line heights and
 * advances use fixed-point arithmetic, whereas glyph outlines are scaled with a float.
 */
#include "platform/stb/stb_text_face.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"

namespace {

// The desktop's rasteriser scales in fixed point (16.16 scales, 26.6
// lengths) and rounds there; the same arithmetic gives the same line boxes.
int64_t DivFix(int64_t a, int64_t b) { return (a * 65536 + b / 2) / b; }
// Rounds halves away from zero by working on magnitudes: -3 times 32768 (one half) gives -2, where
// adding 0x8000 to the signed product and shifting would give -1.
int64_t MulFix(int64_t a, int64_t b) {
  const int64_t product = (std::llabs(a) * std::llabs(b) + 0x8000) >> 16;
  return (a < 0) != (b < 0) ? -product : product;
}
// Masking the low six bits rounds towards minus infinity, which the division alone would not: -1
// becomes -64 and then -1, not 0. Ceil26 and Round26 depend on this: 65 rounds up to 2, while 31
// rounds to 0 and 32 to 1.
int Floor26(int64_t v) { return int((v & -64) / 64); }
int Ceil26(int64_t v) { return Floor26(v + 63); }
int Round26(int64_t v) { return Floor26(v + 32); }

// A glyph's box on the line, before the line is moved so that no ink lies
// left of or above its mask.
struct TPlaced {
  int glyph, x, y, width, height;
};

struct TLine {
  std::vector<TPlaced> glyphs;
  // The extents start at the origin and only widen, so minX and minY are never above 0 and a line
  // without ink still has a valid box.
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
};

}  // namespace

// Read as the desktop's shaper reads it: every byte that does not begin a
// whole, shortest, valid sequence is one U+FFFD of its own.
std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  // Past the end this reads as 0, which is no continuation byte, so a sequence cut short fails its
  // test without a separate length check.
  const auto byte = [&](size_t i) { return i < text.size() ? uint8_t(text[i]) : uint8_t(0); };
  const auto continues = [&](size_t i) { return (byte(i) & 0xC0) == 0x80; };
  size_t i = 0;
  while (i < text.size()) {
    const uint8_t lead = byte(i);
    uint32_t cp = 0xFFFD;
    size_t length = 1;
    if (lead < 0x80) {
      // Leads 0xC0 and 0xC1 could only spell characters below 0x80 in a longer form, so they are
      // left out. C3 A9 gives 3 << 6 | 0x29, which is 0xE9.
      cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF && continues(i + 1)) {
      cp = uint32_t(lead & 0x1F) << 6 | (byte(i + 1) & 0x3F);
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF && continues(i + 1) && continues(i + 2)) {
      const uint32_t c = uint32_t(lead & 0x0F) << 12 | uint32_t(byte(i + 1) & 0x3F) << 6 | (byte(i + 2) & 0x3F);
      // Refuses overlong forms and surrogates. ED A0 80 would be 0xD800, so length stays 1 and the
      // two continuation bytes are then read by themselves: three U+FFFD in all.
      if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) cp = c, length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4 && continues(i + 1) && continues(i + 2) && continues(i + 3)) {
      const uint32_t c = uint32_t(lead & 0x07) << 18 | uint32_t(byte(i + 1) & 0x3F) << 12 |
                         uint32_t(byte(i + 2) & 0x3F) << 6 | (byte(i + 3) & 0x3F);
      // The lead test still lets through F4 90 80 80, which is 0x110000, so the upper bound is
      // needed as well as the lower one.
      if (c >= 0x10000 && c <= 0x10FFFF) cp = c, length = 4;
    }
    out.push_back(cp);
    i += length;
  }
  return out;
}

namespace {

// Format characters that the desktop's shaper hides (zero width, joiners,
// marks of direction, variation selectors, the byte-order mark): no glyph,
// no advance, rather than the face's empty box.
bool IsDefaultIgnorable(uint32_t cp) {
  static constexpr uint32_t ranges[][2] = {
      {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
      {0x180B, 0x180F}, {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
      {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3},
      {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}};
  for (const auto& r : ranges)
    if (cp >= r[0] && cp <= r[1]) return true;
  return false;
}

}  // namespace

struct TStbTextFace::Impl {
  // The font info points into these bytes, so they must stay unchanged and in place as long as
  // info is used.
  std::vector<uint8_t> file;
  stbtt_fontinfo info{};
  int unitsPerEm = 0, ascender = 0, descender = 0;

  struct TSize {
    int64_t scale;  // 16.16, font units to 26.6 pixels
    float rasterScale;
    int ascent, height;
  };

  TSize SizeAt(int pixels) const {
    TSize size{};
    // At 16 pixels and 2048 units per em this is 1024 * 65536 / 2048 = 32768, one half: 1000 font
    // units become 500/64 of a pixel.
    size.scale = DivFix(int64_t(pixels) * 64, unitsPerEm);
    size.rasterScale = float(pixels) / float(unitsPerEm);
    size.ascent = Ceil26(MulFix(ascender, size.scale));
    // The descender is normally negative, so subtracting it adds the depth. The sum is rounded
    // once: at a scale of one half, 1800 and -400 give 1100/64, so 18, not the 15 + 4 of rounding
    // each part.
    size.height = Ceil26(MulFix(int64_t(ascender) - descender, size.scale));
    return size;
  }

  TLine Layout(int pixels, const std::string& text) const {
    const TSize size = SizeAt(pixels);
    TLine line;
    line.maxY = size.height;
    int pen = 0;
    for (uint32_t cp : DecodeUtf8(text)) {
      // Skipped before the glyph lookup, since a character the face lacks yields glyph 0 and would
      // be drawn as its empty box.
      if (IsDefaultIgnorable(cp)) continue;
      const int glyph = stbtt_FindGlyphIndex(&info, int(cp));
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      // The box is relative to the baseline with y growing downwards, so y0 is negative for ink
      // above it; adding the ascent makes it relative to the line's top.
      stbtt_GetGlyphBitmapBox(&info, glyph, size.rasterScale, size.rasterScale, &x0, &y0, &x1, &y1);
      const TPlaced placed{glyph, pen + x0, size.ascent + y0, x1 - x0, y1 - y0};
      line.glyphs.push_back(placed);
      line.minX = std::min(line.minX, placed.x);
      line.maxX = std::max(line.maxX, placed.x + placed.width);
      line.minY = std::min(line.minY, placed.y);
      line.maxY = std::max(line.maxY, placed.y + placed.height);
      // Advances are whole pixels, as hinted.
      pen += Round26(MulFix(advance, size.scale));
    }
    // The pen may end beyond the last ink, as after a trailing space, and that advance belongs to
    // the width too.
    line.maxX = std::max(line.maxX, pen);
    return line;
  }
};

TStbTextFace::TStbTextFace(std::vector<uint8_t> file) : impl_(std::make_unique<Impl>()) {
  // Moved into its final place before stb sees it, because info keeps the data pointer it is
  // given.
  impl_->file = std::move(file);
  const unsigned char* data = impl_->file.data();
  const int offset = impl_->file.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !stbtt_InitFont(&impl_->info, data, offset))
    throw std::runtime_error("Not a TrueType font");
  // The em size is a big-endian 16-bit field of the head table. SizeAt divides by it, hence the
  // refusal of 0 below.
  impl_->unitsPerEm = (data[impl_->info.head + 18] << 8) | data[impl_->info.head + 19];
  int lineGap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &impl_->ascender, &impl_->descender, &lineGap);
  if (impl_->unitsPerEm <= 0) throw std::runtime_error("Not a TrueType font");
}

TStbTextFace::~TStbTextFace() = default;

bool TStbTextFace::HasGlyph(uint32_t codePoint) const {
  return stbtt_FindGlyphIndex(&impl_->info, int(codePoint)) != 0;
}

bool TStbTextFace::Covers(const std::string& text) const {
  // Malformed bytes decode to U+FFFD, so such text is covered only if the face has a glyph for
  // that character. Empty text counts as covered.
  for (uint32_t cp : DecodeUtf8(text))
    if (!IsDefaultIgnorable(cp) && !HasGlyph(cp)) return false;
  return true;
}

int TStbTextFace::LineHeight(int pixels) const { return impl_->SizeAt(pixels).height; }

int TStbTextFace::Width(int pixels, const std::string& text) const {
  if (text.empty()) return 0;
  const TLine line = impl_->Layout(pixels, text);
  return line.maxX - line.minX;
}

TTextMask TStbTextFace::Rasterise(int pixels, const std::string& text) const {
  TTextMask mask;
  if (text.empty()) return mask;
  const TLine line = impl_->Layout(pixels, text);
  mask.Width = line.maxX - line.minX;
  mask.Height = line.maxY - line.minY;
  mask.Alpha.assign(size_t(mask.Width) * mask.Height, 0);
  const float scale = impl_->SizeAt(pixels).rasterScale;
  std::vector<uint8_t> glyphMask;
  for (const TPlaced& g : line.glyphs) {
    // A space has an empty box. Skipping it also avoids indexing the mask when it has no pixels.
    if (g.width <= 0 || g.height <= 0) continue;
    glyphMask.assign(size_t(g.width) * g.height, 0);
    // Takes the same scale as the box in Layout, so the bitmap fits the width and height reserved
    // for it.
    stbtt_MakeGlyphBitmap(&impl_->info, glyphMask.data(), g.width, g.height, g.width, scale, scale, g.glyph);
    // Where glyphs overlap, the stronger coverage wins.
    for (int y = 0; y < g.height; ++y) {
      // Moves the glyph by the line's minimum: with minX at -2, a glyph at x = -2 starts in column
      // 0. Layout widened the extents over each box, so the row stays inside the mask.
      uint8_t* row = &mask.Alpha[size_t(g.y - line.minY + y) * mask.Width + size_t(g.x - line.minX)];
      const uint8_t* from = &glyphMask[size_t(y) * g.width];
      for (int x = 0; x < g.width; ++x) row[x] = std::max(row[x], from[x]);
    }
  }
  return mask;
}
