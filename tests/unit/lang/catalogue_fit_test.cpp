// Every text of every catalogue drawn in its place on the 640x480 picture:
// the help panel's lines, the boxes' texts and buttons, the file dialogs'
// labels, the assist and hint lines, the ending's lines. A translation too
// long for its place fails here, for each po/*.po built.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/start_up.h"
#include "game/assist_line.h"
#include "platform/box_message.h"
#include "platform/file_dialog_view.h"
#include "platform/intl_catalogues.h"
#include "platform/text_renderer.h"
#include "platform/translation.h"
#include "screens/help_panel.h"
#include "screens/screen_rules.h"
#include "tests/unit/lang/po_file.h"

namespace fs = std::filesystem;

namespace {

// The compiled catalogues in the build folder. The macro must be a string literal, since it is
// joined to the rest of the path at compile time.
const char* const LocaleDir = MURUKA_BINARY_DIR "/bin/locale";

// Long but ordinary values for a text's "%s": a path, a reason, a number.
std::string Filled(const std::string& text) {
  // FillText uses the values in order and ignores those left over, so one list serves texts with
  // up to four "%s". The first place gets the long path.
  static const std::vector<std::string> values = {"/home/player/.local/share/muruka2/user/my-stage.zbo",
                                                  "No such file or directory", "216", "216"};
  return FillText(text, values);
}

bool Inside(const THelpPanel::TRect& a, const THelpPanel::TRect& outer) { return a.Inside(outer); }

// Measures with the game's own font and the built catalogues. The catalogues in use are shared by
// the whole program, so TearDown takes them away again. The helpers use EXPECT rather than ASSERT,
// so one run reports each text that does not fit and not just the first.
class CatalogueFit : public testing::Test {
 protected:
  void SetUp() override {
    text_ = std::make_unique<TTextRenderer>(GameFont());
    UseCatalogues(IntlCatalogues(CatalogueDomain, LocaleDir));
  }
  void TearDown() override { UseCatalogues({}); }

  // Every piece of every help page inside the panel, apart, the panel on
  // the screen; the texts drawn.
  std::vector<std::string> HelpTexts() {
    std::vector<std::string> texts;
    struct TPageOf {
      TScene Scene;
      int32_t Stage;
    };
    // Scene and stage together choose the page. Play is taken twice, with a numbered stage and
    // with stage 0, the edited one.
    for (TPageOf p : {TPageOf{scTitle, 1}, TPageOf{scPlay, 7}, TPageOf{scPlay, 0}, TPageOf{scEditor, 0}}) {
      SCOPED_TRACE("help of scene " + std::to_string(int(p.Scene)) + ", stage " + std::to_string(p.Stage));
      const THelpPanel panel(*text_, HelpPage(p.Scene, p.Stage));
      EXPECT_TRUE(Inside(panel.Panel(), {0, 0, ScreenWidth, ScreenHeight})) << "the panel runs off the screen";
      // Leaves 2 pixels free on each side: a panel from 100 to 300 gives an inner area from 102 to
      // 298.
      const THelpPanel::TRect inner{panel.Panel().X + 2, panel.Panel().Y + 2, panel.Panel().W - 4, panel.Panel().H - 4};
      const auto& pieces = panel.Pieces();
      for (size_t i = 0; i < pieces.size(); ++i) {
        const auto& a = pieces[i];
        // A piece without text is not reported to the caller, but its box still has to lie inside
        // the panel and apart from the others.
        if (!a.Text.empty()) texts.push_back(a.Text);
        EXPECT_TRUE(Inside(a.Box, inner)) << "past the panel's edge: " << a.Text;
        for (size_t j = i + 1; j < pieces.size(); ++j) {
          const auto& b = pieces[j];
          // Two boxes are apart if one ends where the other begins, or earlier, in either
          // direction. Touching is allowed: a box at X 10 with W 20 ends at 30, so one starting at
          // 30 does not overlap it.
          const bool apart = a.Box.X + a.Box.W <= b.Box.X || b.Box.X + b.Box.W <= a.Box.X ||
                             a.Box.Y + a.Box.H <= b.Box.Y || b.Box.Y + b.Box.H <= a.Box.Y;
          EXPECT_TRUE(apart) << "\"" << a.Text << "\" overlaps \"" << b.Text << "\"";
        }
      }
    }
    return texts;
  }

  // A box of the text fits: not cut, on the screen, its buttons' labels in them.
  void ExpectBoxFits(const std::string& shown, bool yesNo, bool wait) {
    // A question gets the translated title and the question icon, an error the game's title and
    // the error icon, so the title is measured in the chosen language too.
    const TMessageBoxView view(*text_, {yesNo ? _("確認") : GameTitle, shown, yesNo ? TBoxIcon::Question : TBoxIcon::Error,
                                        yesNo, wait});
    EXPECT_FALSE(view.TextCut()) << "the box cuts: " << shown;
    const TBoxRect& p = view.Panel();
    EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.w <= ScreenWidth && p.y + p.h <= ScreenHeight) << shown;
    // Each label must leave 8 pixels of its button's width free.
    for (int i = 0; i < view.ButtonCount(); ++i)
      EXPECT_LE(text_->TextWidth(BoxFontPoints, view.ButtonLabel(i)), view.ButtonRect(i).w - 8)
          << "button " << view.ButtonLabel(i);
  }

  std::unique_ptr<TTextRenderer> text_;
};

TEST_F(CatalogueFit, TheJapanesePanelsFitWithTheLanguageSwitch) {
  ASSERT_FALSE(CatalogueLanguages().empty()) << "no catalogue built in " << LocaleDir;
  ASSERT_TRUE(SetLanguage("ja"));
  const std::vector<std::string> help = HelpTexts();
  EXPECT_NE(std::find(help.begin(), help.end(), LanguageSwitchText()), help.end()) << "no switch on the panel";
  // Japanese is shown without a lookup, so the text has to appear exactly as written here.
  EXPECT_NE(std::find(help.begin(), help.end(), "あそびかたぞぼ！"), help.end());
}

// The source file named first for an entry tells where the text is drawn, and so which check
// applies. Help and dialog texts were measured beforehand and need only be found among them; other
// places are measured in the loop. A file without a branch of its own is treated as a source of
// box texts, so a new drawing place needs its own branch.
TEST_F(CatalogueFit, EveryTextOfEveryCatalogueFitsItsPlace) {
  // With no catalogue the loop below would not run at all and the test would pass without
  // measuring anything.
  ASSERT_FALSE(CatalogueLanguages().empty()) << "no catalogue built in " << LocaleDir;
  for (const std::string& language : CatalogueLanguages()) {
    SCOPED_TRACE("language " + language);
    // The .po source supplies the entries and their source files, while the shown text comes from
    // the compiled catalogue of the same name.
    const fs::path po = fs::path(MURUKA_SOURCE_DIR) / "po" / (language + ".po");
    ASSERT_TRUE(fs::exists(po)) << po;
    ASSERT_TRUE(SetLanguage(language));
    // Panels, dialogs and lines are built after SetLanguage, because their texts are looked up in
    // the language chosen at that moment.
    const std::vector<std::string> help = HelpTexts();
    const TFileDialogView dialog(*text_);
    // Both values of the flag are asked for, so the texts of both forms of the dialog are measured
    // and can be found later.
    std::vector<TFileDialogView::TTextRoom> dialogTexts = dialog.TextRooms(false, "ムルカ２ﾃﾞｰﾀｰﾌｧｲﾙ(.zbo)");
    for (const auto& room : dialog.TextRooms(true, "ムルカ２ﾃﾞｰﾀｰﾌｧｲﾙ(.zbo)")) dialogTexts.push_back(room);
    for (const auto& room : dialogTexts)
      EXPECT_LE(text_->TextWidth(BoxFontPoints, room.Text), room.Room) << "the dialog's \"" << room.Text << "\"";
    // The widest assist line: the last stage, five-digit counts.
    TGameState gs;
    gs.Stage = StageCount;
    gs.PressHistory.Presses = 99999;
    gs.StageRecord[StageCount] = 99999;
    const std::string assist = AssistLineText(gs);
    // The line's start depends on the width of the stage label before it, so the right edge is
    // that start plus the line's own width.
    const int assistRight =
        AssistLineX(gs, text_->TextWidth(16, "STAGE: " + std::to_string(StageCount))) + text_->TextWidth(AssistLinePoints, assist);
    EXPECT_LE(assistRight, ScreenWidth) << assist;
    // A new record changes the line, so it is measured a second time.
    gs.NewRecord = true;
    const std::string assistNew = AssistLineText(gs);
    EXPECT_LE(AssistLineX(gs, text_->TextWidth(16, "STAGE: 51")) + text_->TextWidth(AssistLinePoints, assistNew), ScreenWidth)
        << assistNew;

    for (const TPoEntry& entry : ReadPoFile(po.string())) {
      const std::string shown = PoShown(entry);
      SCOPED_TRACE(entry.Id + " -> " + shown + " (" + entry.File + ")");
      const std::string& file = entry.File;
      if (file.starts_with("screens/help_panel.")) {
        // An entry on none of the pages would never have been measured, so its absence counts as a
        // failure.
        EXPECT_NE(std::find(help.begin(), help.end(), shown), help.end()) << "not on any help page";
      } else if (file == "platform/box_message.cpp") {
        ExpectBoxFits(shown, false, false);  // its own button, checked there
        // The button is taken as 84 pixels wide, which leaves 76 for the label.
        EXPECT_LE(text_->TextWidth(BoxFontPoints, shown), 84 - 8) << "a box's button";
      } else if (file == "platform/file_dialog_view.cpp" || file == "app/form1.cpp") {
        const bool placed = std::any_of(dialogTexts.begin(), dialogTexts.end(),
                                        [&](const auto& room) { return room.Text == shown; });
        EXPECT_TRUE(placed) << "not in the dialogs";
      } else if (file == "game/assists.cpp") {
        // The finished line has numbers in place of "%s", so the entry is searched for by the part
        // before the first one. Without a "%s", find returns npos and the whole text is used.
        const std::string part = shown.substr(0, shown.find("%s"));
        bool placed = assist.find(part) != std::string::npos || assistNew.find(part) != std::string::npos;
        TGameState hint;
        // One flag is set at a time and cleared again, so each hint text is built and measured by
        // itself.
        for (bool* flag : {&hint.HintDeadEnd, &hint.HintGaveUp, &hint.HintSearching}) {
          *flag = true;
          const std::string line = HintLineText(hint);
          *flag = false;
          EXPECT_LE(text_->TextWidth(HintLinePoints, line), ScreenWidth - 8) << line;
          placed = placed || line == shown;
        }
        EXPECT_TRUE(placed) << "not on the assist or hint line";
      } else if (file == "screens/ending.cpp") {
        // The banner grows past the picture by design, in every language.
      } else if (file == "screens/screen_rules.h") {
        EXPECT_LE(text_->TextWidth(20, shown), ScreenWidth - 8) << "an ending line";
      } else {
        // A box's text: a question, an answer, an error with its values.
        ExpectBoxFits(Filled(shown), false, false);
        ExpectBoxFits(Filled(shown), true, false);
      }
    }
  }
}

}  // namespace
