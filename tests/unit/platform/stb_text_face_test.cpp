// The browser's rasteriser beside the desktop's: the game's texts measured
// alike at the sizes the game draws them, masks of the same box, and UTF-8
// read the same way, malformed bytes included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/stb/stb_text_face.h"
#include "platform/surface.h"
#include "platform/text_mask.h"
#include "platform/text_renderer.h"
#include "tests/unit/platform/test_font.h"

namespace {

std::vector<uint8_t> FaceFile() {
  std::ifstream in(MURUKA_IPA_P_GOTHIC_FILE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines the game, its boxes and its dialogs draw, at the sizes they use.
const struct {
  int points;
  const char* text;
} GameTexts[] = {
    {22, "STAGE: 12"},
    {22, "Speed: 3"},
    {20, "Push [Reset] or [Title] !!"},
    {20, "Very good! You are cleard stage 7."},
    {16, "SELECT START STAGE (1-50)"},
    {30, "50"},
    {24, "[Esc] : EXIT"},
    {26, "Copyright (C) 2026 Zobolux-Soft"},
    {32, "Zobolux-Soft"},
    {18, "EditMode"},
    {120, "修行完了"},
    {100, "<CLEAR!!>"},
    {10, "ステージを保存しますか？"},
    {10, "キャンセル"},
    {14, "ヒント: 右の矢印"},
    {13, "Z / Backspace"},
    {20, "ムルカ２"},
    {12, "ａｂｃ　全角、句読点。"},
};

TEST(StbTextFace, MeasuresTheGameTextsAsTheDesktopDoes) {
  TTextRenderer desktop{TestFont()};
  const TStbTextFace face{FaceFile()};
  for (const auto& c : GameTexts) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.points));
    const int pixels = FontPixelHeight(c.points);
    EXPECT_EQ(face.LineHeight(pixels), desktop.TextHeight(c.points));
    EXPECT_EQ(face.Width(pixels, c.text), desktop.TextWidth(c.points, c.text));
  }
}

// A file name the dialog lists may hold any bytes: malformed UTF-8 is read
// into the same characters, so it measures the same.
TEST(StbTextFace, MeasuresMalformedNamesAsTheDesktopDoes) {
  TTextRenderer desktop{TestFont()};
  const TStbTextFace face{FaceFile()};
  for (const char* name : {"a\xFF" "b.zbo", "\xE3\x83" "A.zbo", "\xC0\x81x", "\x80\x80" "c", "\xE0\x80\xAF" "d",
                           "\xED\xA0\x80" "e", "\xF4\x90\x80\x80" "f", "\xF0\x9F\x98" "g"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(face.Width(FontPixelHeight(10), name), desktop.TextWidth(10, name));
  }
}

TEST(StbTextFace, MasksAreTheMeasuredBoxAndHoldInk) {
  const TStbTextFace face{FaceFile()};
  for (const auto& c : GameTexts) {
    SCOPED_TRACE(c.text);
    const int pixels = FontPixelHeight(c.points);
    const TTextMask mask = face.Rasterise(pixels, c.text);
    EXPECT_EQ(mask.Width, face.Width(pixels, c.text));
    // Taller than the line only where ink reaches past the ascent or descent.
    EXPECT_GE(mask.Height, face.LineHeight(pixels));
    ASSERT_EQ(mask.Alpha.size(), size_t(mask.Width) * mask.Height);
    EXPECT_GT(*std::max_element(mask.Alpha.begin(), mask.Alpha.end()), 200);
  }
  EXPECT_EQ(face.Width(20, ""), 0);
  EXPECT_EQ(face.Rasterise(20, "").Alpha.size(), 0u);
}

// The stb face's strokes differ from the desktop's hinted ones, but every
// line lands where the desktop's does: no whole-pixel shift of it comes
// closer to the desktop's pixels.
TEST(StbTextFace, LinesLandWhereTheDesktopsDo) {
  TTextRenderer desktop{TestFont()};
  const TStbTextFace face{FaceFile()};
  for (const auto& c : GameTexts) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.points));
    const int pixels = FontPixelHeight(c.points), raster = TextRasterPixels(pixels), margin = 4;
    TDirectDrawSurface want(desktop.TextWidth(c.points, c.text) + 2 * margin, 2 * desktop.TextHeight(c.points));
    TDirectDrawSurface got(want.Width(), want.Height());
    desktop.Draw(want, margin, margin, c.points, 0xFFFFFF, false, c.text);
    DrawTextMask(got, margin, margin, face.Rasterise(raster, c.text), pixels, face.LineHeight(raster), 0xFFFFFF,
                 false);
    const auto distance = [&](int dx, int dy) {
      long sum = 0;
      for (int y = 0; y < want.Height(); ++y)
        for (int x = 0; x < want.Width(); ++x) {
          const int gx = x - dx, gy = y - dy;
          const bool inside = gx >= 0 && gy >= 0 && gx < got.Width() && gy < got.Height();
          sum += std::abs(int(want.At(x, y) & 255) - int(inside ? got.At(gx, gy) & 255 : 0));
        }
      return sum;
    };
    const long placed = distance(0, 0);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx || dy) EXPECT_LT(placed, distance(dx, dy)) << "moved by " << dx << "," << dy;
  }
}

TEST(StbTextFace, RefusesBytesThatAreNoFont) {
  EXPECT_THROW(TStbTextFace(std::vector<uint8_t>{}), std::runtime_error);
  EXPECT_THROW(TStbTextFace(std::vector<uint8_t>(64, 'x')), std::runtime_error);
}

TEST(DecodeUtf8, ReadsCharactersAndReplacesMalformedBytes) {
  const struct {
    const char* bytes;
    std::vector<uint32_t> codes;
  } cases[] = {
      {"", {}},
      {"A z", {0x41, 0x20, 0x7A}},
      {"ムルカ２", {0x30E0, 0x30EB, 0x30AB, 0xFF12}},
      {"\xC3\xA9\xF0\x9D\x84\x9E", {0xE9, 0x1D11E}},
      {"a\xFF" "b", {0x61, 0xFFFD, 0x62}},
      // Every byte that starts no whole, shortest, valid sequence: one U+FFFD.
      {"\xE3\x83", {0xFFFD, 0xFFFD}},
      {"\xE3\x83" "A", {0xFFFD, 0xFFFD, 0x41}},
      {"\x80\x80" "c", {0xFFFD, 0xFFFD, 0x63}},
      // Overlong forms, a surrogate, a value past U+10FFFF.
      {"\xC0\x81", {0xFFFD, 0xFFFD}},
      {"\xE0\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD}},
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
      {"\xF4\x90\x80\x80" "d", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x64}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(DecodeUtf8(c.bytes), c.codes);
  }
}

}  // namespace
