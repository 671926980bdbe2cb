// Layout and painting of the confirmation, message and error boxes.
#include "platform/box_message.h"

#include <algorithm>

#include "platform/surface.h"
#include "platform/text_renderer.h"
#include "platform/translation.h"

namespace {
// Lays out a box once, in the constructor, and afterwards only reads that layout. The text is
// wrapped and measured first, the panel is sized round it and centred, and then icon, text and
// buttons are placed from the panel's corner. Paint and ButtonAt use the same button rectangles,
// so what is drawn and what can be hit agree.
constexpr int MaxTextWidth = 440;
constexpr int ButtonWidth = 84, ButtonHeight = 24, ButtonGap = 10;
constexpr int CaptionHeight = 23, Margin = 18, IconSize = 32, IconGap = 14;
}  // namespace

TMessageBoxView::TMessageBoxView(TTextRenderer& text, const TBoxContent& content) : text_(text), content_(content) {
  // Order matters: the modal loop takes the first button as the default and the last as the
  // cancelling one.
  if (content.YesNo) {
    buttons_.push_back({{}, _("はい(Y)"), TBoxAnswer::Yes});
    buttons_.push_back({{}, _("いいえ(N)"), TBoxAnswer::No});
  } else if (content.Wait) {
    buttons_.push_back({{}, _("キャンセル"), TBoxAnswer::No});
  } else {
    buttons_.push_back({{}, "OK", TBoxAnswer::Ok});
  }
  lineHeight_ = text.TextHeight(BoxFontPoints) + 3;
  lines_ = WrapBoxText(text, BoxFontPoints, content.Text, MaxTextWidth);
  // A box never grows past the picture: extra lines end in an ellipsis.
  const int maxLines = (ScreenHeight - 40 - CaptionHeight - 3 * Margin - ButtonHeight) / lineHeight_;
  // With a screen 480 high and 20-pixel lines, 339 / 20 leaves room for 16 lines. The ellipsis is
  // added before the widths are measured, so the panel allows for it.
  if (int(lines_.size()) > maxLines) {
    textCut_ = true;
    lines_.resize(maxLines);
    lines_.back() += "…";
  }
  int textWidth = 0;
  for (const auto& line : lines_) textWidth = std::max(textWidth, text.TextWidth(BoxFontPoints, line));
  const int iconWidth = content.Icon == TBoxIcon::None ? 0 : IconSize + IconGap;
  const int buttonsWidth = int(buttons_.size()) * ButtonWidth + (int(buttons_.size()) - 1) * ButtonGap;
  const int captionWidth = text.TextWidth(BoxFontPoints, content.Caption) + 40;
  // The widest need wins, at least 240 and at most the screen less 20. Text 200 wide with an icon
  // needs 46 + 200 + 36 + 8 = 290, more than the 214 of two buttons.
  const int width = std::min(
      ScreenWidth - 20,
      std::max({iconWidth + textWidth + 2 * Margin + 8, buttonsWidth + 2 * Margin, captionWidth, 240}));
  const int textHeight = int(lines_.size()) * lineHeight_;
  const int contentHeight = std::max(content.Icon == TBoxIcon::None ? 0 : IconSize, textHeight);
  const int height = 3 + CaptionHeight + Margin + contentHeight + Margin + ButtonHeight + 14;
  panel_ = {(ScreenWidth - width) / 2, (ScreenHeight - height) / 2, width, height};
  const int contentTop = panel_.y + 3 + CaptionHeight + Margin;
  iconX_ = panel_.x + Margin;
  iconY_ = contentTop + (contentHeight - IconSize) / 2;
  textX_ = panel_.x + Margin + iconWidth;
  // Without an icon the text block is centred in the panel instead of starting at the margin.
  if (content.Icon == TBoxIcon::None) textX_ = panel_.x + (width - textWidth) / 2;
  textY_ = contentTop + (contentHeight - textHeight) / 2;
  int bx = panel_.x + (width - buttonsWidth) / 2;
  const int by = contentTop + contentHeight + Margin;
  for (auto& button : buttons_) {
    button.Rect = {bx, by, ButtonWidth, ButtonHeight};
    bx += ButtonWidth + ButtonGap;
  }
}

// Returns an index into the buttons, or -1 in the gaps and outside the row.
int TMessageBoxView::ButtonAt(int x, int y) const {
  for (int i = 0; i < int(buttons_.size()); ++i)
    if (buttons_[i].Rect.Contains(x, y)) return i;
  return -1;
}

// Highlight and focus come from the caller, so the view keeps no input state; a hot of -1 matches
// no button. The panel is painted first because the rest lies on it.
void TMessageBoxView::Paint(TDirectDrawSurface& surface, int hot, int focus) const {
  DrawBoxPanel(surface, text_, panel_, content_.Caption);
  DrawBoxIcon(surface, text_, iconX_, iconY_, content_.Icon);
  for (size_t i = 0; i < lines_.size(); ++i)
    text_.Draw(surface, textX_, textY_ + int(i) * lineHeight_ + 1, BoxFontPoints, box_colours::Text, false,
               lines_[i]);
  for (int i = 0; i < int(buttons_.size()); ++i)
    DrawBoxButton(surface, text_, buttons_[i].Rect, buttons_[i].Label, i == hot, i == focus);
}
