// The help panel: the tiles drawn with the game's own sheets, one line each,
// and the keys of the scene in two columns.
#include "screens/help_panel.h"

#include <algorithm>

#include "game/colors.h"
#include "game/game.h"
#include "platform/image_list.h"
#include "platform/surface.h"
#include "platform/text_renderer.h"
#include "platform/translation.h"

namespace {

// Builds and shows the help for the current scene. ShowHelp asks HelpPage for the tiles, notes and
// keys as translated text, THelpPanel measures them and fixes where each piece lies, and Paint
// then only replays those pieces. Because text and widths are settled at construction, a change of
// language needs a new page and a new panel, which the L key in ShowHelp makes.
constexpr int32_t PanelBack = ColorValue(0x10, 0x18, 0x4A), PanelEdge = ColorYellow, PanelPale = ColorValue(0xA0, 0xC8, 0xFF);

}  // namespace

bool HasHelp(int scene) { return scene == scTitle || scene == scPlay || scene == scEditor; }

THelpPage HelpPage(int scene, int32_t stage) {
  THelpPage page;
  page.Tiles = {
      {imgTiles, 2, _("矢印をクリックすると、向いている方へしずくが飛ぶぞぼ")},
      {imgDrop, 1, _("しずくは当たった矢印を１マス押して、右回りに９０度回すぞぼ")},
      {imgBurst, 3, _("押された矢印の行き先が空きマスでないと失敗ぞぼ！")},
      {imgTiles, 0, _("しげみはしずくを止めるぞぼ")},
      {imgHazard, 0, _("しずくがこれに当たると失敗ぞぼ！")},
      {imgTarget, 0, _("しずくが当たると消えるぞぼ。全部消せばクリアぞぼ！")},
  };
  // Appended after the scene's own keys, so they end the second column: the title's 4 + 3 = 7 keys
  // fall into 4 and 3.
  const std::vector<THelpKey> common = {
      {"F2", _("このヘルプ")}, {"Alt+Enter", _("全画面／ウィンドウ")}, {"Esc", _("ゲームを終わる")}};
  if (scene == scTitle) {
    page.Keys = {{"← →", _("ステージを選ぶ")},
                 {"Enter", _("スタート")},
                 {"E", _("エディット")},
                 {"Alt+↓", _("スタート（速さはそのまま）")}};
  } else if (scene == scPlay) {
    page.Notes = {_("しずくは押した矢印の新しいマスから、矢印の新しい向きへ飛ぶぞぼ"),
                  _("飛んでいる間も矢印を押せて、しずくは４つまで同時に飛ぶぞぼ")};
    page.Keys = {{"↑↓←→", _("カーソルを動かす")},
                 {"Space, Enter", _("カーソルの矢印を押す")},
                 {"1〜9, - +", _("しずくの速さ（飛んでいない時）")},
                 {"Z, BackSpace", _("１手もどす")},
                 {"H / Tab", _("ヒント／手数の表示")},
                 {"R / T / N", _("リセット／タイトル／次")},
                 {"Alt+↓", _("やり直し")}};
    // A test play has two keys more; the debug display is listed in the
    // stages' play only, so the page still fits.
    if (stage == 0) {
      page.Keys.push_back({"E", _("エディットに戻る")});
      page.Keys.push_back({"F6", _("解き方を見る")});
    } else {
      page.Keys.push_back({"F1", _("デバッグ表示")});
    }
  } else if (scene == scEditor) {
    page.Keys = {{"↑↓←→", _("カーソルを動かす")},
                 {"0〜7", _("そのタイルを置く")},
                 {_("左クリック"), _("次のタイルに（Enterも）")},
                 {_("右クリック"), _("マスを空に")},
                 {_("中クリック"), _("塗るタイルを選ぶ")},
                 {"Space", _("なぞり塗り オン／オフ")},
                 {"R / T", _("リセット／タイトル")},
                 {"P / L / S", _("テスト／ロード／セーブ")},
                 {"Ctrl+Z", _("元に戻す")},
                 {"Ctrl+Y", _("やり直す（Ctrl+Shift+Zも）")},
                 {"F5", _("解けるか調べる")},
                 {"Alt+↓", _("テストプレイ")},
                 {"F1", _("デバッグ表示")}};
  }
  page.Keys.insert(page.Keys.end(), common.begin(), common.end());
  return page;
}

// Lays the page out from top to bottom, y being the next free line. The pieces copy their strings,
// so page may go afterwards, but text is kept by pointer for Paint and must outlive the panel.
THelpPanel::THelpPanel(TTextRenderer& text, const THelpPage& page) : text_(&text) {
  // 616 x 468 on the 640x480 picture; the height is provisional and replaced at the end, once the
  // footer's place is known.
  panel_ = {12, 6, ScreenWidth - 24, ScreenHeight - 12};
  // Records the measured box with the string and leaves Image at -1, by which Paint knows it for
  // text.
  auto addText = [&](int x, int y, int points, int32_t color, const std::string& s) {
    pieces_.push_back({{x, y, text_->TextWidth(points, s), text_->TextHeight(points)}, s, points, color});
  };
  const int left = panel_.X + 16;
  int y = panel_.Y + 8;
  const std::string heading = _(Heading);
  addText(ScreenWidth / 2 - text_->TextWidth(HeadingPoints, heading) / 2, y, HeadingPoints, ColorYellow, heading);
  y += text_->TextHeight(HeadingPoints) + 6;

  const int rowHeight = 34;
  for (const THelpTile& tile : page.Tiles) {
    pieces_.push_back({{left, y + 1, 32, 32}, "", 0, 0, tile.Image, tile.Pattern});
    addText(left + 44, y + (rowHeight - text_->TextHeight(TextPoints)) / 2, TextPoints, ColorWhite, tile.Text);
    y += rowHeight;
  }
  for (const std::string& note : page.Notes) {
    addText(left + 44, y, TextPoints, PanelPale, note);
    y += text_->TextHeight(TextPoints) + 4;
  }
  y += 6;
  addText(left, y, TextPoints, ColorYellow, _(KeysHeading));
  y += text_->TextHeight(TextPoints) + 2;

  // Two columns, the first filled first; each with its key labels aligned,
  // the second at half width or right of the first's longest line.
  const int rows = int(page.Keys.size() + 1) / 2;
  const int lineHeight = text_->TextHeight(KeyPoints) + 2;
  int x = left + 8;
  for (int column = 0; column < 2; ++column) {
    // Rounding up gives the first column the odd key: 11 keys make 6 rows, so the columns take
    // 0..5 and 6..10.
    const size_t first = size_t(column * rows);
    const size_t last = std::min(page.Keys.size(), first + size_t(rows));
    int labelWidth = 0, lineWidth = 0;
    // The widest label must be known before a line is placed, as every meaning in the column
    // starts 12 right of it.
    for (size_t i = first; i < last; ++i) labelWidth = std::max(labelWidth, text_->TextWidth(KeyPoints, page.Keys[i].Keys));
    for (size_t i = first; i < last; ++i) {
      const int rowY = y + int(i - first) * lineHeight;
      addText(x, rowY, KeyPoints, ColorYellow, page.Keys[i].Keys);
      addText(x + labelWidth + 12, rowY, KeyPoints, ColorWhite, page.Keys[i].Meaning);
      lineWidth = std::max(lineWidth, labelWidth + 12 + text_->TextWidth(KeyPoints, page.Keys[i].Meaning));
    }
    // Half width puts the second column at 28 + 8 + 292 = 328; a first column with a line wider
    // than 268 pushes it further right, 24 clear of that line.
    x = std::max(left + 8 + (panel_.W - 32) / 2, x + lineWidth + 24);
  }
  y += rows * lineHeight + 8;
  const std::string footer = _(Footer);
  addText(ScreenWidth / 2 - text_->TextWidth(FooterPoints, footer) / 2, y, FooterPoints, PanelPale, footer);
  // With catalogues at hand, the language switch at the footer's right.
  if (!CatalogueLanguages().empty()) {
    const std::string language = LanguageSwitchText();
    addText(panel_.X + panel_.W - 12 - text_->TextWidth(FooterPoints, language), y, FooterPoints, ColorYellow, language);
  }
  panel_.H = y + text_->TextHeight(FooterPoints) + 8 - panel_.Y;
}

void THelpPanel::Paint(TDirectDrawSurface& surface, TDXImageList& images) const {
  // Clipped to the surface: a page too long for the screen must not write
  // past the picture.
  const int bottom = std::min(panel_.Y + panel_.H, surface.Height()), right = std::min(panel_.X + panel_.W, surface.Width());
  for (int y = std::max(panel_.Y, 0); y < bottom; ++y)
    for (int x = std::max(panel_.X, 0); x < right; ++x) {
      // Tested against the whole panel, not the clipped part, so a side cut off by the surface
      // gets no edge there.
      const bool edge = x < panel_.X + 2 || y < panel_.Y + 2 || x >= panel_.X + panel_.W - 2 ||
                        y >= panel_.Y + panel_.H - 2;
      surface.At(x, y) = ColorValueToPixel(edge ? PanelEdge : PanelBack);
    }
  for (const TPiece& piece : pieces_) {
    // Image doubles as the kind of piece: 0 and up is an index into the sheets, -1 means text.
    if (piece.Image >= 0) images.Items[piece.Image].Draw(surface, piece.Box.X, piece.Box.Y, piece.Pattern);
    else text_->Draw(surface, piece.Box.X, piece.Box.Y, piece.Points, ColorValueToPixel(piece.Color), false, piece.Text);
  }
}

std::string LanguageSwitchText() {
  const std::string next = NextLanguage();
  // An unlisted language shows its code; name may then point into next, which lives until the
  // string is built.
  const char* name = next == "ja" ? "日本語" : next == "en" ? "English" : next.c_str();
  return "L: " + std::string(name);
}

// The callbacks hold the local panel by reference, so they are good only until this method
// returns.
void TGame::ShowHelp() {
  THelpPanel panel(Application.Text(), HelpPage(GameState.Scene, GameState.Stage));
  Application.ShowPanel(
      _(THelpPanel::Heading),
      [&](TDirectDrawSurface& surface, int x, int y, bool known) {
        panel.Paint(surface, DXImageList1);
        if (known) Image(imgPointer).Draw(surface, x, y, 0);
      },
      [&](uint16_t key, TShiftState shift) -> std::optional<std::string> {
        if (key != VK_L || shift.Alt || shift.Ctrl || CatalogueLanguages().empty()) return std::nullopt;
        SwitchLanguage();
        // Assigned to the same variable, so the painting callback, which refers to it, shows the
        // new text from its next call.
        panel = THelpPanel(Application.Text(), HelpPage(GameState.Scene, GameState.Stage));
        return _(THelpPanel::Heading);
      });
}

// State and records are touched only once SetLanguage accepts, so a refused language is never
// saved.
void TGame::SwitchLanguage() {
  const std::string next = NextLanguage();
  if (!SetLanguage(next)) return;
  GameState.Language = next;
  WriteRecords();
}
