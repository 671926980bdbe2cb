// The help panel: its pages per scene and its picture, laid out on the
// 640x480 screen with the game's own sheets and font.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "screens/help_panel.h"

#include "platform/canvas.h"
#include "platform/text_mask.h"
#include "platform/text_renderer.h"
#include "tests/support/headless_game.h"

namespace {

// Exact pixel equality over the rectangle, its right and bottom edges excluded. An empty rectangle
// counts as equal.
bool SameAreaOf(const TDirectDrawSurface& a, const TDirectDrawSurface& b, const THelpPanel::TRect& r) {
  for (int y = r.Y; y < r.Y + r.H; ++y)
    for (int x = r.X; x < r.X + r.W; ++x)
      if (a.At(x, y) != b.At(x, y)) return false;
  return true;
}

class HelpPanelTest : public HeadlessGameFixture {
 protected:
  void SetUp() override {
    HeadlessGameFixture::SetUp();
    WriteSmallMidi();
    StartForm();
  }
  // Compares the whole label, not a part of it: "Enter" does not match "Space, Enter", and "E"
  // does not match "Enter". The notKeys lists rely on this.
  static bool Has(const THelpPage& page, const std::string& keys) {
    return std::any_of(page.Keys.begin(), page.Keys.end(), [&](const THelpKey& k) { return k.Keys == keys; });
  }
};

// One page to test. The page must list everything in keys and nothing in notKeys; a key in neither
// list is not checked, so a page may hold more than is named here.
struct TScenePage {
  const char* name;
  TScene scene;
  int32_t stage;
  std::vector<std::string> keys, notKeys;
};
// The tests that walk through the pages share this table. The two play rows differ in their stage:
// stage 0 is the test play, which offers F6 and E but not F1, while stage 7 offers F1 but neither
// of those.
const TScenePage ScenePages[] = {
    {"title", scTitle, 1, {"← →", "Enter", "E", "Alt+↓", "F2", "Alt+Enter", "Esc"}, {"H", "Space", "F6", "↑↓←→"}},
    {"play", scPlay, 7,
     {"↑↓←→", "Space, Enter", "1〜9, - +", "Z, BackSpace", "H / Tab", "R / T / N", "Alt+↓", "F1", "F2", "Alt+Enter", "Esc"},
     {"F6", "E", "Enter"}},
    {"test play", scPlay, 0, {"↑↓←→", "1〜9, - +", "Z, BackSpace", "H / Tab", "R / T / N", "E", "Alt+↓", "F6", "F2", "Esc"}, {"F5", "F1"}},
    {"editor", scEditor, 0,
     {"↑↓←→", "0〜7", "左クリック", "右クリック", "中クリック", "Space", "R / T", "P / L / S", "Ctrl+Z",
      "Ctrl+Y", "F5", "Alt+↓", "F1", "F2", "Esc"},
     {"H", "F6", "N"}},
};

TEST_F(HelpPanelTest, EachSceneWithAPanelListsItsKeysAfterTheSameTiles) {
  // The scenes without a panel. A scene that gains a help page has to leave this list and get a
  // row in ScenePages.
  for (TScene scene : {scLogoStart, scLogo, scStageStart, scStageIntro, scEditorReset, scEndingBanner, scEndingMessages})
    EXPECT_FALSE(HasHelp(scene)) << int(scene);
  for (const TScenePage& p : ScenePages) {
    SCOPED_TRACE(p.name);
    EXPECT_TRUE(HasHelp(p.scene));
    const THelpPage page = HelpPage(p.scene, p.stage);
    // The arrow, the drop, the failed push, the bush, the hazard, the target.
    std::vector<std::pair<int, int>> tiles;
    // Compared as an ordered list, so swapping two tiles fails as surely as a wrong picture.
    for (const THelpTile& t : page.Tiles) tiles.push_back({t.Image, t.Pattern});
    EXPECT_EQ(tiles, (std::vector<std::pair<int, int>>{
                         {imgTiles, 2}, {imgDrop, 1}, {imgBurst, 3}, {imgTiles, 0}, {imgHazard, 0}, {imgTarget, 0}}));
    // Play tells how a drop goes on after a push and that drops fly
    // together; the title and the editor do not.
    EXPECT_EQ(page.Notes.size(), p.scene == scPlay ? 2u : 0u);
    for (const std::string& k : p.keys) EXPECT_TRUE(Has(page, k)) << k;
    for (const std::string& k : p.notKeys) EXPECT_FALSE(Has(page, k)) << k;
    std::set<std::string> seen;
    // insert reports false in second when the label is already in the set, which catches a key
    // listed twice.
    for (const THelpKey& k : page.Keys) EXPECT_TRUE(seen.insert(k.Keys).second) << "twice: " << k.Keys;
  }
}

TEST_F(HelpPanelTest, EveryLineFitsTheScreenApartAndAtAReadableSize) {
  for (const TScenePage& p : ScenePages) {
    SCOPED_TRACE(p.name);
    const THelpPage page = HelpPage(p.scene, p.stage);
    // The layout is complete once the panel is built; nothing has to be painted to check it.
    const THelpPanel panel(*text_, page);
    const THelpPanel::TRect screen{0, 0, ScreenWidth, ScreenHeight};
    EXPECT_TRUE(panel.Panel().Inside(screen));
    const auto& pieces = panel.Pieces();
    size_t texts = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
      const auto& a = pieces[i];
      SCOPED_TRACE(a.Text.empty() ? "sprite " + std::to_string(a.Image) : a.Text);
      // Inside the panel, off its 2-pixel frame.
      const THelpPanel::TRect inner{panel.Panel().X + 2, panel.Panel().Y + 2, panel.Panel().W - 4, panel.Panel().H - 4};
      EXPECT_TRUE(a.Box.Inside(inner));
      if (!a.Text.empty()) {
        ++texts;
        // Measured in pixels rather than points, since the pixel height is what the player has to
        // read.
        EXPECT_GE(FontPixelHeight(a.Points), 16);
      }
      // Starting at i + 1 tests each pair once and never a piece against itself.
      for (size_t j = i + 1; j < pieces.size(); ++j) {
        const auto& b = pieces[j];
        // Two boxes are apart if one ends at or before the start of the other, across or down.
        // Boxes that merely touch pass.
        const bool apart = a.Box.X + a.Box.W <= b.Box.X || b.Box.X + b.Box.W <= a.Box.X ||
                           a.Box.Y + a.Box.H <= b.Box.Y || b.Box.Y + b.Box.H <= a.Box.Y;
        EXPECT_TRUE(apart) << "overlaps " << (b.Text.empty() ? "a sprite" : b.Text);
      }
    }
    // Heading, six tile lines, the notes, the keys heading, two strings a
    // key, the footer.
    EXPECT_EQ(texts, 1 + page.Tiles.size() + page.Notes.size() + 1 + 2 * page.Keys.size() + 1);
  }
}

TEST_F(HelpPanelTest, ThePictureShowsEachSpriteAndEachLineInItsPlace) {
  for (const TScenePage& p : ScenePages) {
    SCOPED_TRACE(p.name);
    const THelpPanel panel(*text_, HelpPage(p.scene, p.stage));
    auto picture = Reference();
    // A marker colour: where it survives the panel did not paint, and where it is gone the panel
    // did.
    picture->Fill(0x123456);  // the game's picture beneath
    panel.Paint(*picture, form_->DXImageList1);
    const auto& r = panel.Panel();
    EXPECT_EQ(picture->At(r.X - 1, r.Y + 20), 0x123456u) << "beside the panel the game shows";
    EXPECT_EQ(picture->At(r.X + r.W, r.Y + 20), 0x123456u);
    EXPECT_EQ(picture->At(r.X + r.W / 2, r.Y + r.H), 0x123456u);
    // This point near the lower left corner, inside the frame, is also the sample of the panel's
    // face colour for the checks below. A layout that put text or a sprite on it would upset them.
    EXPECT_NE(picture->At(r.X + 5, r.Y + r.H - 5), 0x123456u) << "the panel is opaque";
    for (const auto& piece : panel.Pieces()) {
      if (piece.Image >= 0) {
        // The sprite as the game draws it, on the panel's face.
        auto ref = Reference();
        // The reference is the painted picture with the sprite's 32 by 32 cell wiped to the face
        // colour and the sprite drawn again. Transparent parts of the sprite must therefore show
        // the face, not the marker colour beneath the panel.
        ref->CopyFrom(*picture);
        for (int y = piece.Box.Y; y < piece.Box.Y + 32; ++y)
          for (int x = piece.Box.X; x < piece.Box.X + 32; ++x) ref->At(x, y) = picture->At(r.X + 5, r.Y + r.H - 5);
        form_->Game.Image(piece.Image).Draw(*ref, piece.Box.X, piece.Box.Y, piece.Pattern);
        EXPECT_TRUE(SameAreaOf(*picture, *ref, piece.Box)) << "sprite " << piece.Image << "/" << piece.Pattern;
      } else {
        // The line is drawn in its box, in its own colour.
        const uint32_t face = picture->At(r.X + 5, r.Y + r.H - 5);
        // inColour counts pixels of exactly the line's colour, drawn counts whatever differs from
        // the face. One exact pixel proves the colour; more than ten drawn ones rule out a stray
        // dot.
        int inColour = 0, drawn = 0;
        for (int y = piece.Box.Y; y < piece.Box.Y + piece.Box.H; ++y)
          for (int x = piece.Box.X; x < piece.Box.X + piece.Box.W; ++x) {
            inColour += picture->At(x, y) == ColorValueToPixel(piece.Color);
            drawn += picture->At(x, y) != face;
          }
        EXPECT_GT(inColour, 0) << piece.Text;
        EXPECT_GT(drawn, 10) << piece.Text;
      }
    }
  }
}

}  // namespace

TEST_F(HelpPanelTest, APageTooLongForTheScreenIsCutAtItsEdge) {
  THelpPage page = HelpPage(scPlay, 7);
  // Forty more keys make the page taller than the screen.
  for (int i = 0; i < 40; ++i) page.Keys.push_back({"K" + std::to_string(i), "もう１行"});
  const THelpPanel panel(*text_, page);
  // Without this the test could pass on a panel that fits and never reaches the edge.
  ASSERT_GT(panel.Panel().Y + panel.Panel().H, ScreenHeight);
  auto picture = Reference();
  picture->Fill(0x123456);
  panel.Paint(*picture, form_->DXImageList1);  // wrote past the picture before
  // Row 479, the last one, must be painted: the cut falls at the screen's edge and not before it.
  EXPECT_NE(picture->At(ScreenWidth / 2, ScreenHeight - 1), 0x123456u) << "the panel reaches the bottom row";
}
