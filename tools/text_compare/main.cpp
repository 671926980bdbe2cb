// Measures how close the browser's text candidates come to the desktop's:
// the game's own lines at the sizes it draws them, rendered by the
// desktop's SDL_ttf, by the stb_truetype face the page uses, and (read from
// files made in headless Chromium) by the browser's canvas text.
//
//   muruka2-text-compare --list                 the lines, for canvas_text.js
//   muruka2-text-compare --font                 the face's file
//   muruka2-text-compare [--canvas DIR] [--picture FILE.png]
// (compare.sh runs the three.)
//
// Each line is drawn white on black with its box's top-left at (Pad, Pad) in
// a box of the same size for every candidate; the figures compare each
// candidate with the desktop over the pixels where either has ink: the mean
// absolute difference (0..255) and the share differing by more than 32.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "screens/help_panel.h"
#include "app/start_up.h"
#include "editor/stage_check.h"
#include "platform/png_writer.h"
#include "platform/stb/stb_text_face.h"
#include "platform/surface.h"
#include "platform/text_mask.h"
#include "platform/text_renderer.h"
#include "screens/screen_rules.h"

namespace {

constexpr int Pad = 4;
constexpr int VisibleDifference = 32;

struct TLine {
  int Points;
  std::string Text;
  bool Pictured = false;  // one of the lines in the side-by-side picture
};

// What the game draws, at its sizes: screens, play, editor, help panel,
// boxes and dialogs.
std::vector<TLine> GameLines() {
  std::vector<TLine> lines = {
      {32, MakerText},
      {32, "Presents"},
      {16, "SELECT START STAGE (1-50)"},
      {30, "25"},
      {24, "[Esc] : EXIT"},
      {26, MakerCreditLine, true},
      {22, "STAGE: 12", true},
      {22, "Speed: 3", true},
      {16, "手数 12  記録 9  最少 7", true},
      {14, "ヒントを考え中ゾボ…"},
      {14, "もうクリアできないゾボ… Z で手を戻せるゾボ", true},
      {40, "ZOBO OVER", true},
      {80, "<CLEAR!!>"},
      {20, "Push [Reset] or [Title] !!"},
      {20, "Very good! You are cleard stage 7."},
      {18, "EditMode", true},
      {18, "DRUG"},
      {10, "60 0 3 12", true},
      {60, "修行完了", true},
      {120, "修行完了"},
      {20, THelpPanel::Heading},
      {14, THelpPanel::KeysHeading},
      {12, THelpPanel::Footer, true},
      {10, GameTitle},
      {10, "本当にリセットぞぼ？", true},
      {10, "ファイルエラーぞぼ！"},
      {10, StageCheckWaitText},
      {10, "はい(Y)", true},
      {10, "いいえ(N)"},
      {10, "キャンセル"},
      {10, "OK"},
      {10, "名前を付けて保存"},
      {10, "ファイル名(N):"},
      {10, "ファイルの種類(T):", true},
      {10, "stage01.zbo", true},
  };
  for (const TEndingLine& line : EndingLines) lines.push_back({20, line.Text, line.Y == 150});
  const THelpPage page = HelpPage(scPlay, 1);
  for (const THelpTile& tile : page.Tiles) lines.push_back({THelpPanel::TextPoints, tile.Text});
  for (const THelpKey& key : page.Keys) {
    lines.push_back({THelpPanel::KeyPoints, key.Keys});
    lines.push_back({THelpPanel::KeyPoints, key.Meaning});
  }
  return lines;
}

// A grey picture: one byte a pixel.
struct TGrey {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Value;
};

TGrey GreyOf(const TDirectDrawSurface& s) {
  TGrey g{s.Width(), s.Height(), std::vector<uint8_t>(size_t(s.Width()) * s.Height())};
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) g.Value[size_t(y) * s.Width() + x] = uint8_t(s.At(x, y) >> 16);
  return g;
}

// Binary PGM (P5, 255), as the canvas script writes it.
std::optional<TGrey> ReadPgm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string magic;
  int width = 0, height = 0, top = 0;
  in >> magic >> width >> height >> top;
  in.get();
  if (magic != "P5" || width <= 0 || height <= 0 || top != 255) throw std::runtime_error(path + ": not a grey PGM");
  TGrey g{width, height, std::vector<uint8_t>(size_t(width) * height)};
  if (!in.read(reinterpret_cast<char*>(g.Value.data()), std::streamsize(g.Value.size())))
    throw std::runtime_error(path + ": cut short");
  return g;
}

struct TDifference {
  long Union = 0, Visible = 0;
  double AbsoluteSum = 0;
  void Add(const TDifference& o) {
    Union += o.Union;
    Visible += o.Visible;
    AbsoluteSum += o.AbsoluteSum;
  }
  double Mean() const { return Union ? AbsoluteSum / double(Union) : 0; }
  double VisibleShare() const { return Union ? double(Visible) / double(Union) : 0; }
};

// b moved by (dx, dy) against a; what leaves the box counts as black.
TDifference Compare(const TGrey& a, const TGrey& b, int dx = 0, int dy = 0) {
  if (a.Width != b.Width || a.Height != b.Height) throw std::runtime_error("pictures of different sizes");
  TDifference d;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x) {
      const int bx = x - dx, by = y - dy;
      const int av = a.Value[size_t(y) * a.Width + x];
      const int bv = bx >= 0 && by >= 0 && bx < b.Width && by < b.Height ? b.Value[size_t(by) * b.Width + bx] : 0;
      if (av == 0 && bv == 0) continue;
      const int diff = std::abs(av - bv);
      ++d.Union;
      d.AbsoluteSum += diff;
      d.Visible += diff > VisibleDifference;
    }
  return d;
}

// The closest of the candidate's whole-pixel shifts by up to two pixels: how
// much of the difference is only where the text lands.
TDifference CompareBestShift(const TGrey& a, const TGrey& b) {
  TDifference best = Compare(a, b);
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const TDifference d = Compare(a, b, dx, dy);
      if (d.Mean() < best.Mean()) best = d;
    }
  return best;
}

struct TBox {
  int Pixels, Width, Height;
};

TBox BoxOf(TTextRenderer& desktop, const TLine& line) {
  const int pixels = FontPixelHeight(line.Points);
  // Room for ink a candidate puts beyond the desktop's box.
  return {pixels, desktop.TextWidth(line.Points, line.Text) + 2 * Pad + pixels / 2,
          desktop.TextHeight(line.Points) + 2 * Pad + pixels / 2};
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pictures side by side, a column a candidate, small text doubled in size.
void WritePicture(const std::string& path, const std::vector<std::vector<TGrey>>& rows,
                  const std::vector<std::string>& heads, TTextRenderer& desktop) {
  const int gap = 8, headHeight = 24;
  std::vector<int> scale;
  int columnWidth = 0, height = headHeight;
  for (const auto& row : rows) {
    scale.push_back(row[0].Width <= 400 && row[0].Height <= 60 ? 2 : 1);
    columnWidth = std::max(columnWidth, row[0].Width * scale.back());
    height += row[0].Height * scale.back() + gap;
  }
  const int columns = int(heads.size());
  TDirectDrawSurface picture(columns * (columnWidth + gap), height);
  picture.Fill(0x202020);
  for (int c = 0; c < columns; ++c) desktop.Draw(picture, c * (columnWidth + gap) + 4, 4, 12, 0xFFFF80, false, heads[c]);
  int top = headHeight;
  for (size_t r = 0; r < rows.size(); ++r) {
    const int k = scale[r];
    for (int c = 0; c < columns && c < int(rows[r].size()); ++c) {
      const TGrey& g = rows[r][c];
      for (int y = 0; y < g.Height * k; ++y)
        for (int x = 0; x < g.Width * k; ++x) {
          const uint32_t v = g.Value[size_t(y / k) * g.Width + x / k];
          picture.At(c * (columnWidth + gap) + x, top + y) = v << 16 | v << 8 | v;
        }
    }
    top += rows[r][0].Height * k + gap;
  }
  WritePng(picture, path);
}

}  // namespace

int main(int argc, char** argv) {
  std::string canvasDir, picturePath;
  bool list = false, font = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--list") list = true;
    else if (arg == "--font") font = true;
    else if (arg == "--canvas" && i + 1 < argc) canvasDir = argv[++i];
    else if (arg == "--picture" && i + 1 < argc) picturePath = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s --list | --font | [--canvas DIR] [--picture FILE.png]\n", argv[0]);
      return 2;
    }
  }
  if (font) {
    std::printf("%s\n", MURUKA_IPA_P_GOTHIC_FILE);
    return 0;
  }
  try {
    TTextRenderer desktop(GameFont());
    const std::vector<TLine> lines = GameLines();
    if (list) {
      // id, pixels, box width, box height, pad, text
      for (size_t i = 0; i < lines.size(); ++i) {
        const TBox box = BoxOf(desktop, lines[i]);
        std::printf("%zu\t%d\t%d\t%d\t%d\t%s\n", i, box.Pixels, box.Width, box.Height, Pad, lines[i].Text.c_str());
      }
      return 0;
    }
    const TStbTextFace face(ReadFile(MURUKA_IPA_P_GOTHIC_FILE));
    TDifference stbTotal, canvasTotal, stbShifted, canvasShifted;
    int stbWidthsOff = 0, canvasCount = 0;
    std::vector<std::vector<TGrey>> rows;
    std::printf("%4s %4s | %-16s | %-16s | %s\n", "pt", "px", "stb: mean  >32", "canvas: mean >32", "text");
    for (size_t i = 0; i < lines.size(); ++i) {
      const TLine& line = lines[i];
      const TBox box = BoxOf(desktop, line);
      TDirectDrawSurface surface(box.Width, box.Height);
      surface.Fill(0);
      desktop.Draw(surface, Pad, Pad, line.Points, 0xFFFFFF, false, line.Text);
      const TGrey desktopGrey = GreyOf(surface);
      surface.Fill(0);
      const int raster = TextRasterPixels(box.Pixels);
      DrawTextMask(surface, Pad, Pad, face.Rasterise(raster, line.Text), box.Pixels,
                   TextScaled(face.LineHeight(raster), box.Pixels), 0xFFFFFF, false);
      const TGrey stbGrey = GreyOf(surface);
      stbWidthsOff += TextScaled(face.Width(raster, line.Text), box.Pixels) != desktop.TextWidth(line.Points, line.Text);
      const TDifference stb = Compare(desktopGrey, stbGrey);
      stbTotal.Add(stb);
      stbShifted.Add(CompareBestShift(desktopGrey, stbGrey));
      std::vector<TGrey> row = {desktopGrey, stbGrey};
      std::string canvasFigures = "-";
      if (!canvasDir.empty()) {
        if (auto canvas = ReadPgm(canvasDir + "/" + std::to_string(i) + ".pgm")) {
          const TDifference d = Compare(desktopGrey, *canvas);
          canvasTotal.Add(d);
          canvasShifted.Add(CompareBestShift(desktopGrey, *canvas));
          ++canvasCount;
          char buffer[64];
          std::snprintf(buffer, sizeof buffer, "%6.1f %6.1f%%", d.Mean(), 100 * d.VisibleShare());
          canvasFigures = buffer;
          row.push_back(*canvas);
        }
      }
      if (line.Pictured) rows.push_back(std::move(row));
      std::printf("%4d %4d | %6.1f %6.1f%%   | %-16s | %s\n", line.Points, box.Pixels, stb.Mean(),
                  100 * stb.VisibleShare(), canvasFigures.c_str(), line.Text.c_str());
    }
    std::printf("\nall %zu lines, over the pixels where either has ink:\n", lines.size());
    std::printf("  stb_truetype: mean absolute difference %.1f, differing by more than %d: %.1f%% "
                "(%ld of %ld pixels); widths unlike the desktop's: %d\n",
                stbTotal.Mean(), VisibleDifference, 100 * stbTotal.VisibleShare(), stbTotal.Visible, stbTotal.Union,
                stbWidthsOff);
    if (canvasCount)
      std::printf("  canvas (%d lines): mean absolute difference %.1f, differing by more than %d: %.1f%% "
                  "(%ld of %ld pixels)\n",
                  canvasCount, canvasTotal.Mean(), VisibleDifference, 100 * canvasTotal.VisibleShare(),
                  canvasTotal.Visible, canvasTotal.Union);
    std::printf("each line moved by the whole pixels (up to 2) that bring it closest:\n");
    std::printf("  stb_truetype: mean %.1f, more than %d: %.1f%%\n", stbShifted.Mean(), VisibleDifference,
                100 * stbShifted.VisibleShare());
    if (canvasCount)
      std::printf("  canvas: mean %.1f, more than %d: %.1f%%\n", canvasShifted.Mean(), VisibleDifference,
                  100 * canvasShifted.VisibleShare());
    if (!picturePath.empty()) {
      std::vector<std::string> heads = {"desktop (SDL_ttf)", "stb_truetype"};
      if (canvasCount) heads.push_back("canvas (Chromium)");
      WritePicture(picturePath, rows, heads, desktop);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
