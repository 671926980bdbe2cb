// The classic grey look of the boxes and dialogs, drawn pixel by pixel.
#include "platform/box_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/text_renderer.h"

using namespace box_colours;

namespace {

// Drops any point outside the surface, so the lines, masks and dotted frames built on it may run
// over the border unchecked. The colour replaces what was there; nothing is blended.
void Pixel(TDirectDrawSurface& s, int x, int y, uint32_t colour) {
  if (x >= 0 && y >= 0 && x < s.Width() && y < s.Height()) s.At(x, y) = colour;
}

// Each 8-bit channel is mixed on its own and rounded down: weight 0 gives a, weight equal to total
// gives b. Halfway between 0x000080 and 0x1084D0 (weight 1 of 2) is 0x0842A8. The weight must stay
// within 0..total, or a channel spills into its neighbour, and total must not be 0.
uint32_t Mix(uint32_t a, uint32_t b, int weight, int total) {
  auto channel = [&](int shift) {
    int ca = int((a >> shift) & 255), cb = int((b >> shift) & 255);
    return uint32_t((ca * (total - weight) + cb * weight) / total) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

// Coverage is the new colour's share out of total. Zero leaves the pixel alone, and black at 4 of
// 10 over a channel of 192 leaves 115.
void BlendPixel(TDirectDrawSurface& s, int x, int y, uint32_t colour, int coverage, int total) {
  if (coverage <= 0 || x < 0 || y < 0 || x >= s.Width() || y >= s.Height()) return;
  s.At(x, y) = Mix(s.At(x, y), colour, coverage, total);
}

// Both ends are painted, here and in VLine; an end before its start paints nothing.
void HLine(TDirectDrawSurface& s, int x0, int x1, int y, uint32_t c) {
  for (int x = x0; x <= x1; ++x) Pixel(s, x, y, c);
}
void VLine(TDirectDrawSurface& s, int x, int y0, int y1, uint32_t c) {
  for (int y = y0; y <= y1; ++y) Pixel(s, x, y, c);
}

// A filled disc with a ring, smoothed by 4x4 sampling.
void DrawDisc(TDirectDrawSurface& s, double cx, double cy, double radius, double ring, uint32_t fill,
              uint32_t edge) {
  // The bounds are rounded outwards with a pixel to spare, so no partly covered rim pixel is
  // missed.
  const int x0 = int(std::floor(cx - radius)) - 1, x1 = int(std::ceil(cx + radius)) + 1;
  const int y0 = int(std::floor(cy - radius)) - 1, y1 = int(std::ceil(cy + radius)) + 1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Of the pixel's 16 samples, inside counts those within the whole disc and inner those
      // within the ring's inner rim, so inner is never the larger.
      int inside = 0, inner = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          // The samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel in each direction, spread evenly
          // about its middle.
          double dx = x + (sx + 0.5) / 4 - cx, dy = y + (sy + 0.5) / 4 - cy;
          double d = std::sqrt(dx * dx + dy * dy);
          if (d <= radius) ++inside;
          if (d <= radius - ring) ++inner;
        }
      // The edge colour goes over the whole disc first and the fill then covers all but the ring.
      // The order matters: a pixel with 16 samples inside and 8 inner ends as an even mix of the
      // two colours.
      BlendPixel(s, x, y, edge, inside, 16);
      BlendPixel(s, x, y, fill, inner, 16);
    }
}

// A thick line from (ax, ay) to (bx, by), smoothed by 4x4 sampling.
void DrawThickLine(TDirectDrawSurface& s, double ax, double ay, double bx, double by, double half,
                   uint32_t colour) {
  // The int cast cuts towards zero, so a negative bound comes out too far right: -2.5 gives -2.
  // The extra pixel on each side makes up for it.
  const int x0 = int(std::min(ax, bx) - half) - 1, x1 = int(std::max(ax, bx) + half) + 1;
  const int y0 = int(std::min(ay, by) - half) - 1, y1 = int(std::max(ay, by) + half) + 1;
  // The squared length divides below, so the two ends must differ.
  const double lx = bx - ax, ly = by - ay, len2 = lx * lx + ly * ly;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      int inside = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          double px = x + (sx + 0.5) / 4 - ax, py = y + (sy + 0.5) / 4 - ay;
          // t is how far along the line the point nearest to the sample lies, 0 at (ax, ay) and 1
          // at (bx, by). From (10, 10) to (22, 22), a sample offset of (6, 6) gives 144 / 288 =
          // 0.5. Clamping t to the ends is what makes them round.
          double t = std::clamp((px * lx + py * ly) / len2, 0.0, 1.0);
          double dx = px - t * lx, dy = py - t * ly;
          if (dx * dx + dy * dy <= half * half) ++inside;
        }
      BlendPixel(s, x, y, colour, inside, 16);
    }
}

// Rows may differ in length, since each one stops at its terminating zero. A blank, like anything
// past a row's end, leaves the picture showing through.
void DrawMask(TDirectDrawSurface& s, int x, int y, const char* const* rows, int count,
              uint32_t (*colourOf)(char)) {
  for (int r = 0; r < count; ++r)
    for (int c = 0; rows[r][c]; ++c)
      if (rows[r][c] != ' ') Pixel(s, x + c, y + r, colourOf(rows[r][c]));
}

}  // namespace

// The lead byte's top bits give the length: in "…" (E2 80 A6), E2 >> 4 is 14, so 3 bytes. The
// result is at least 1, which the loops stepping through a string rely on to move forward.
size_t Utf8CharLength(const std::string& s, size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
  // A character cut short by the end of the string counts as a stray byte, which also keeps the
  // reads below inside the string.
  if (i + length > s.size()) return 1;
  for (size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return length;
}

// The rectangle is clipped once up front, so the loop can write pixels without testing each. A
// zero or negative width or height leaves an empty range.
void FillBoxRect(TDirectDrawSurface& s, TBoxRect r, uint32_t colour) {
  const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, s.Width());
  const int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.h, s.Height());
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) s.At(x, y) = colour;
}

// The top and left lines stop a pixel short, so the bottom-left and top-right corners belong to
// the dark lines. The second ring repeats this one pixel further in.
void DrawRaisedEdge(TDirectDrawSurface& s, TBoxRect r) {
  const int right = r.x + r.w - 1, bottom = r.y + r.h - 1;
  HLine(s, r.x, right - 1, r.y, 0xDFDFDF);
  VLine(s, r.x, r.y, bottom - 1, 0xDFDFDF);
  HLine(s, r.x, right, bottom, Dark);
  VLine(s, right, r.y, bottom, Dark);
  HLine(s, r.x + 1, right - 2, r.y + 1, Light);
  VLine(s, r.x + 1, r.y + 1, bottom - 2, Light);
  HLine(s, r.x + 1, right - 1, bottom - 1, Shadow);
  VLine(s, right - 1, r.y + 1, bottom - 1, Shadow);
}

// Same geometry as the raised edge, with the dark shades at the top left and the light ones at the
// bottom right, which makes the area look pressed in.
void DrawSunkenEdge(TDirectDrawSurface& s, TBoxRect r) {
  const int right = r.x + r.w - 1, bottom = r.y + r.h - 1;
  HLine(s, r.x, right - 1, r.y, Shadow);
  VLine(s, r.x, r.y, bottom - 1, Shadow);
  HLine(s, r.x, right, bottom, Light);
  VLine(s, right, r.y, bottom, Light);
  HLine(s, r.x + 1, right - 2, r.y + 1, Dark);
  VLine(s, r.x + 1, r.y + 1, bottom - 2, Dark);
  HLine(s, r.x + 1, right - 1, bottom - 1, 0xDFDFDF);
  VLine(s, right - 1, r.y + 1, bottom - 1, 0xDFDFDF);
}

void DrawBoxPanel(TDirectDrawSurface& s, TTextRenderer& text, TBoxRect panel, const std::string& caption) {
  // A soft shadow lifts the panel off the game picture.
  for (int k = 1; k <= 4; ++k)
    for (int y = panel.y + k; y < panel.y + panel.h + k; ++y)
      BlendPixel(s, panel.x + panel.w - 1 + k, y, 0x000000, 5 - k, 10);
  // These rows end one pixel before the right-hand columns' corner, so each shadow pixel is
  // darkened only once. The strength falls from 4/10 next to the panel to 1/10 at the outside.
  for (int k = 1; k <= 4; ++k)
    for (int x = panel.x + k; x < panel.x + panel.w + k - 1; ++x)
      BlendPixel(s, x, panel.y + panel.h - 1 + k, 0x000000, 5 - k, 10);
  FillBoxRect(s, panel, Face);
  DrawRaisedEdge(s, panel);
  // Three pixels in clears the two-pixel bevel and leaves one pixel of face showing around the
  // bar.
  const TBoxRect bar{panel.x + 3, panel.y + 3, panel.w - 6, 20};
  // The gradient is painted as one-pixel columns, the last of which gets exactly CaptionRight. The
  // max keeps the divisor above zero for a bar one pixel wide.
  for (int x = 0; x < bar.w; ++x)
    FillBoxRect(s, {bar.x + x, bar.y, 1, bar.h}, Mix(CaptionLeft, CaptionRight, x, std::max(bar.w - 1, 1)));
  const int textY = bar.y + (bar.h - text.TextHeight(BoxFontPoints)) / 2;
  // The 12 pixels are a margin of 6 on each side. A caption that is too long keeps its end, not
  // its beginning.
  const std::string shown = FitFromLeft(text, BoxFontPoints, caption, bar.w - 12);
  text.Draw(s, bar.x + 6, textY, BoxFontPoints, Light, false, shown);
  text.Draw(s, bar.x + 7, textY, BoxFontPoints, Light, false, shown);  // bold by doubling
}

void DrawBoxButton(TDirectDrawSurface& s, TTextRenderer& text, TBoxRect r, const std::string& label,
                   bool hot, bool focused) {
  FillBoxRect(s, r, hot ? HotFace : Face);
  // With focus, a black frame takes the outermost pixel and the bevel moves in by one, so the
  // button keeps its size and its label does not shift.
  TBoxRect bevel = r;
  if (focused) {
    HLine(s, r.x, r.x + r.w - 1, r.y, Dark);
    HLine(s, r.x, r.x + r.w - 1, r.y + r.h - 1, Dark);
    VLine(s, r.x, r.y, r.y + r.h - 1, Dark);
    VLine(s, r.x + r.w - 1, r.y, r.y + r.h - 1, Dark);
    bevel = {r.x + 1, r.y + 1, r.w - 2, r.h - 2};
  }
  DrawRaisedEdge(s, bevel);
  // The label is centred but not shortened, so the caller must make the button wide enough. A
  // 30-pixel label on an 80-pixel button starts 25 pixels in.
  const int width = text.TextWidth(BoxFontPoints, label);
  const int tx = r.x + (r.w - width) / 2, ty = r.y + (r.h - text.TextHeight(BoxFontPoints)) / 2;
  text.Draw(s, tx, ty, BoxFontPoints, hot ? HotText : Text, false, label);
  if (focused) {  // the dotted focus frame
    // Four pixels in on every side; the 5 is there because the last column is r.x + r.w - 1. Steps
    // of 2 make the dots.
    const int fx0 = r.x + 4, fx1 = r.x + r.w - 5, fy0 = r.y + 4, fy1 = r.y + r.h - 5;
    for (int x = fx0; x <= fx1; x += 2) Pixel(s, x, fy0, Dark), Pixel(s, x, fy1, Dark);
    for (int y = fy0; y <= fy1; y += 2) Pixel(s, fx0, y, Dark), Pixel(s, fx1, y, Dark);
  }
}

// TBoxIcon::None matches neither branch and paints nothing.
void DrawBoxIcon(TDirectDrawSurface& s, TTextRenderer& text, int x, int y, TBoxIcon icon) {
  if (icon == TBoxIcon::Question) {
    // A white speech balloon with a blue question mark.
    DrawThickLine(s, x + 10, y + 24, x + 6, y + 31, 2.2, 0x606060);
    // Drawn after the grey tail, so the disc hides the tail's upper end.
    DrawDisc(s, x + 16, y + 15, 14.5, 1.3, Window, 0x606060);
    // A thinner white stroke over the grey one. It must follow the disc: it breaks through the
    // ring and joins the balloon to its tail, leaving grey only as the tail's outline.
    DrawThickLine(s, x + 10, y + 24, x + 7, y + 29, 1.0, Window);
    const int size = 20;
    const int w = text.TextWidth(size, "?");
    const int h = text.TextHeight(size);
    // Two passes one pixel apart thicken the mark, as the caption does.
    for (int dx = 0; dx < 2; ++dx)
      text.Draw(s, x + 16 - w / 2 + dx, y + 15 - h / 2, size, 0x0000E0, false, "?");
  } else if (icon == TBoxIcon::Error) {
    // A red disc with a white cross.
    DrawDisc(s, x + 16, y + 16, 15, 1.5, 0xE02020, 0x800000);
    DrawThickLine(s, x + 10, y + 10, x + 22, y + 22, 2.0, Window);
    DrawThickLine(s, x + 22, y + 10, x + 10, y + 22, 2.0, Window);
  }
}

void DrawBoxPointer(TDirectDrawSurface& s, int x, int y) {
  static const char* const ArrowMask[] = {
      "B",           "BB",          "BWB",         "BWWB",         "BWWWB",        "BWWWWB",
      "BWWWWWB",     "BWWWWWWB",    "BWWWWWWWB",   "BWWWWWWWWB",   "BWWWWWWWWWB",  "BWWWWWWBBBBB",
      "BWWWBWWB",    "BWWB BWWB",   "BWB  BWWB",   "BB    BWWB",   "B     BWWB",   "       BWWB",
      "       BBB",
  };
  // The tip is the mask's first character, so it lands exactly on (x, y).
  DrawMask(s, x, y, ArrowMask, int(std::size(ArrowMask)), [](char c) { return c == 'B' ? Dark : Light; });
}

void DrawFolderIcon(TDirectDrawSurface& s, int x, int y) {
  // The two empty rows push the folder down inside its cell, so y stays the cell's top.
  static const char* const FolderMask[] = {
      "",
      "",
      "  DDDDD",
      " DYYYYYD",
      " DYYYYYYDDDDDD",
      " DYYYYYYYYYYYD",
      " DLLLLLLLLLLLDD",
      " DYYYYYYYYYYYDD",
      " DYYYYYYYYYYYDD",
      " DYYYYYYYYYYYDD",
      " DYYYYYYYYYYYDD",
      " DYYYYYYYYYYYDD",
      " DDDDDDDDDDDDDD",
  };
  DrawMask(s, x, y, FolderMask, int(std::size(FolderMask)), [](char c) -> uint32_t {
    // Any letter but D and L takes the body colour, so a new shade needs its own test here.
    return c == 'D' ? 0x806000 : c == 'L' ? 0xFFFFC0 : 0xF0D060;
  });
}

void DrawPageIcon(TDirectDrawSurface& s, int x, int y) {
  static const char* const PageMask[] = {
      " GGGGGGGG",     " GWWWWWWGG",    " GWWWWWWGWG",   " GWWWWWWGGGG", " GWBBBBWWWWG",
      " GWWWWWWWWWG",  " GWBBBBBBWWG",  " GWWWWWWWWWG",  " GWBBBBBWWWG", " GWWWWWWWWWG",
      " GWBBBBBBWWG",  " GWWWWWWWWWG",  " GWWWWWWWWWG",  " GGGGGGGGGGG",
  };
  // The mask has 14 rows; starting one lower centres it in the 16-pixel cell.
  DrawMask(s, x, y + 1, PageMask, int(std::size(PageMask)), [](char c) -> uint32_t {
    return c == 'G' ? 0x404040 : c == 'B' ? 0x5080C0 : 0xFFFFFF;
  });
}

// Works greedily, one paragraph at a time, measuring the whole line again with each character
// added. Carriage returns are dropped, so CR LF counts as one break.
std::vector<std::string> WrapBoxText(TTextRenderer& text, int points, const std::string& s, int maxWidth) {
  std::vector<std::string> lines;
  std::string paragraph;
  auto wrapParagraph = [&](const std::string& p) {
    std::string line;
    size_t i = 0;
    while (i < p.size()) {
      const size_t n = Utf8CharLength(p, i);
      std::string candidate = line + p.substr(i, n);
      // An empty line takes its first character even when that alone is too wide; otherwise the
      // loop would never get past it.
      if (line.empty() || text.TextWidth(points, candidate) <= maxWidth) {
        line = std::move(candidate);
        i += n;
        continue;
      }
      const size_t blank = line.rfind(' ');
      // Break at the last blank and carry the rest over: if "one tw" fits but "one two" does not,
      // "one" is stored and "tw" goes on. When p[i] is itself a blank, the line already ends on a
      // whole word. A blank at position 0 would only give an empty line.
      if (blank != std::string::npos && blank > 0 && p[i] != ' ') {
        lines.push_back(line.substr(0, blank));
        line = line.substr(blank + 1);
      } else {
        lines.push_back(line);
        line.clear();
        while (i < p.size() && p[i] == ' ') ++i;  // a break eats the blanks at it
      }
    }
    // Stored even when empty, so a blank line in the text stays, and empty text gives one empty
    // line.
    lines.push_back(line);
  };
  // Going byte by byte is fine here, as neither break character can occur inside a longer UTF-8
  // character.
  for (char c : s) {
    if (c == '\n') {
      wrapParagraph(paragraph);
      paragraph.clear();
    } else if (c != '\r') {
      paragraph += c;
    }
  }
  wrapParagraph(paragraph);
  return lines;
}

std::string FitFromLeft(TTextRenderer& text, int points, const std::string& s, int maxWidth) {
  if (text.TextWidth(points, s) <= maxWidth) return s;
  const std::string ellipsis = "…";
  std::vector<size_t> starts;  // where each character begins
  for (size_t i = 0; i < s.size(); i += Utf8CharLength(s, i)) starts.push_back(i);
  // The longest tail of k whole characters that fits after "…" (k below the
  // whole count, as the whole text does not fit). Widths grow with k, so it
  // is found by doubling k from the end and then halving the gap: only tails
  // about as long as what fits are measured, however long the text.
  const size_t count = starts.size();
  // k must be at least 1, since starts has no entry at count; that is why the return handles 0 on
  // its own.
  auto tail = [&](size_t k) { return ellipsis + s.substr(starts[count - k]); };
  auto fits = [&](size_t k) { return text.TextWidth(points, tail(k)) <= maxWidth; };
  // good characters fit; bad ends as a count that does not. With 100 characters of which 11 fit,
  // 1, 2, 4 and 8 pass and 16 fails, then 12 fails and 10 and 11 pass.
  size_t good = 0, bad = 1;
  while (bad < count && fits(bad)) {
    good = bad;
    bad = std::min(count, bad * 2);
  }
  while (bad - good > 1) {
    const size_t middle = good + (bad - good) / 2;
    (fits(middle) ? good : bad) = middle;
  }
  // When not even one character fits, the bare "…" is returned, even if it is wider than maxWidth.
  return good == 0 ? ellipsis : tail(good);
}
