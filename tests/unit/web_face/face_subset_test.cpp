// The page's first face, the subset of IPA P Gothic cut at build time from
// the game's texts: every text of the game draws with it exactly as with
// the whole face, and the page's text renderer takes the whole face for a
// text the subset cannot draw once it has arrived.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/stb/stb_text_face.h"
#include "platform/surface.h"
#include "platform/text_renderer.h"

namespace {

std::vector<uint8_t> ReadBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The texts the build found in the game's sources and catalogues.
std::vector<std::string> GameTexts() {
  std::ifstream in(MURUKA_FACE_TEXTS);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Pixel heights of the sizes the game draws text at (10 to 120 points), and
// the largest raster.
constexpr int Sizes[] = {12, 13, 16, 19, 21, 24, 27, 29, 32, 35, 40, 43, 53, 80, 107, 160};

// A kanji that no text of the game holds.
const std::string Rare = "鬱";

struct TFaceSubsetTest : ::testing::Test {
  TStbTextFace whole{ReadBytes(MURUKA_IPA_P_GOTHIC_FILE)};
  TStbTextFace subset{ReadBytes(MURUKA_WEB_SUBSET_FILE)};
};

TEST_F(TFaceSubsetTest, HoldsEveryTextOfTheGame) {
  const std::vector<std::string> texts = GameTexts();
  // The sources hold hundreds of texts, Japanese among them.
  ASSERT_GT(texts.size(), 300u);
  bool japanese = false;
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(subset.Covers(text));
    japanese = japanese || text.find("ゾボ") != std::string::npos;
  }
  EXPECT_TRUE(japanese);
  // ASCII and kana whatever the texts say; not the whole face.
  for (uint32_t cp : {uint32_t('~'), 0x3041u, 0x30F6u, 0xFF5Eu}) EXPECT_TRUE(subset.HasGlyph(cp)) << cp;
  EXPECT_FALSE(subset.Covers(Rare));
  EXPECT_TRUE(whole.Covers(Rare));
}

TEST_F(TFaceSubsetTest, DrawsEveryGlyphItHoldsAsTheWholeFace) {
  int held = 0;
  for (uint32_t cp = 0x20; cp < 0x10000; ++cp) {
    if (!subset.HasGlyph(cp)) continue;
    ++held;
    std::string text;
    if (cp < 0x80) {
      text = char(cp);
    } else if (cp < 0x800) {
      text = {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
    } else {
      text = {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
    }
    ASSERT_TRUE(whole.HasGlyph(cp)) << cp;
    for (int pixels : Sizes) {
      const TTextMask a = subset.Rasterise(pixels, text), b = whole.Rasterise(pixels, text);
      ASSERT_TRUE(a.Width == b.Width && a.Height == b.Height && a.Alpha == b.Alpha)
          << "U+" << std::hex << cp << std::dec << " at " << pixels << " px";
      ASSERT_EQ(subset.Width(pixels, text), whole.Width(pixels, text)) << cp;
    }
  }
  EXPECT_GT(held, 500);
  for (int pixels : Sizes) EXPECT_EQ(subset.LineHeight(pixels), whole.LineHeight(pixels));
}

TEST_F(TFaceSubsetTest, DrawsTheGameTextsAsTheWholeFace) {
  for (const std::string& text : GameTexts()) {
    SCOPED_TRACE(text);
    const TTextMask a = subset.Rasterise(13, text), b = whole.Rasterise(13, text);
    EXPECT_TRUE(a.Width == b.Width && a.Height == b.Height && a.Alpha == b.Alpha);
  }
}

// The page's renderer (web_text_renderer.cpp) as the page runs it: the
// subset first; the whole face, which the page fetches into the file system
// when a text needs it, drawn once it is there.
TEST(TWebTextRenderer, TakesTheWholeFaceOnceItArrivesForTextTheSubsetLacks) {
  const std::filesystem::path wholePath = MURUKA_WEB_FONT_FILE;
  std::filesystem::remove(wholePath);
  std::filesystem::create_directories(wholePath.parent_path());
  TStbTextFace whole{ReadBytes(MURUKA_IPA_P_GOTHIC_FILE)};
  TStbTextFace subset{ReadBytes(MURUKA_WEB_SUBSET_FILE)};
  TTextRenderer text({"IPAPGothic", "install fonts-ipafont-gothic"});
  const std::string name = "ムルカ" + Rare;
  const int pixels = FontPixelHeight(10);

  // What a surface shows of text drawn white at the top left.
  const auto drawn = [&](const std::string& line) {
    TDirectDrawSurface surface(200, 40);
    surface.Fill(0);
    text.Draw(surface, 0, 0, 10, 0xFFFFFF, false, line);
    return std::vector<uint32_t>(surface.Pixels(), surface.Pixels() + 200 * 40);
  };
  const auto expected = [&](const TStbTextFace& face, const std::string& line) {
    TDirectDrawSurface surface(200, 40);
    surface.Fill(0);
    const TTextMask mask = face.Rasterise(pixels, line);
    DrawTextMask(surface, 0, 0, mask, pixels, face.LineHeight(pixels), 0xFFFFFF, false);
    return std::vector<uint32_t>(surface.Pixels(), surface.Pixels() + 200 * 40);
  };

  // The subset, while the whole face is not there: the rare kanji is its
  // empty glyph.
  EXPECT_EQ(drawn(name), expected(subset, name));
  EXPECT_EQ(text.TextWidth(10, name), subset.Width(pixels, name));
  EXPECT_NE(expected(subset, name), expected(whole, name));

  // The page has fetched it: the same name drawn again is drawn whole, and
  // measured so; the game's own text is unchanged.
  std::filesystem::copy_file(MURUKA_IPA_P_GOTHIC_FILE, wholePath);
  EXPECT_EQ(drawn(name), expected(whole, name));
  EXPECT_EQ(text.TextWidth(10, name), whole.Width(pixels, name));
  EXPECT_EQ(drawn("ムルカ２"), expected(subset, "ムルカ２"));
  std::filesystem::remove(wholePath);
}

}  // namespace
