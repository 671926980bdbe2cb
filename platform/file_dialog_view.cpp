// Layout and painting of the open and save dialogs.
#include "platform/file_dialog_view.h"

#include <algorithm>

#include "platform/surface.h"
#include "platform/text_renderer.h"
#include "platform/translation.h"

using namespace box_colours;

namespace {
// ScrollWidth is both the width of the scroll bar and the height of its two arrow buttons, so the
// layout, ThumbRect, HitTest and Paint all have to use it alike.
constexpr int RowHeight = 18, ScrollWidth = 16, FieldHeight = 22;
constexpr int ButtonWidth = 90, ButtonHeight = 24;

// Stacks four one-pixel-high bars 1, 3, 5 and 7 pixels wide. The up arrow has its tip at cy - 2
// and widens downwards; the down arrow has its tip at cy + 1 and widens upwards, so both cover the
// same four lines.
void DrawArrowGlyph(TDirectDrawSurface& s, TBoxRect r, bool up) {
  const int cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  for (int k = 0; k < 4; ++k) {
    const int y = up ? cy - 2 + k : cy + 1 - k;
    FillBoxRect(s, {cx - k, y, 2 * k + 1, 1}, Dark);
  }
}
}  // namespace

// Fixes every rectangle once, centred on the screen; painting and hit testing then share them. The
// list is 12 * 18 + 4 = 220 high, the 4 being its edges, which puts nameY 296 below the panel's
// top. Cancel ends at 296 + 32 + 24 = 352 of 366, so a change to VisibleRows or RowHeight needs a
// new panel height as well.
TFileDialogView::TFileDialogView(TTextRenderer& text) : text_(text) {
  const int width = 500, height = 366;
  panel_ = {(ScreenWidth - width) / 2, (ScreenHeight - height) / 2, width, height};
  const int left = panel_.x + 14, right = panel_.x + width - 14;
  location_ = {left + 70, panel_.y + 34, right - left - 70, FieldHeight};
  list_ = {left, panel_.y + 64, right - left, VisibleRows * RowHeight + 4};
  scrollBar_ = {list_.x + list_.w - 2 - ScrollWidth, list_.y + 2, ScrollWidth, list_.h - 4};
  const int nameY = list_.y + list_.h + 12;
  name_ = {left + 120, nameY + 1, right - left - 120 - ButtonWidth - 12, FieldHeight};
  type_ = {left + 120, nameY + 33, name_.w, FieldHeight};
  ok_ = {right - ButtonWidth, nameY, ButtonWidth, ButtonHeight};
  cancel_ = {right - ButtonWidth, nameY + 32, ButtonWidth, ButtonHeight};
}

// Repeats by hand the texts and insets that Paint uses, for instance the 12 pixels a field loses
// to its margins. A text or rectangle changed in one must be changed in the other.
std::vector<TFileDialogView::TTextRoom> TFileDialogView::TextRooms(bool saving,
                                                                  const std::string& filterDescription) const {
  const int labelX = panel_.x + 14;
  return {{saving ? _("名前を付けて保存") : _("ファイルを開く"), panel_.w - 16},
          {_("場所:"), location_.x - labelX - 4},
          {_("ファイル名(N):"), name_.x - labelX - 4},
          {_("ファイルの種類(T):"), type_.x - labelX - 4},
          {_(filterDescription), type_.w - 12},
          {saving ? _("保存(S)") : _("開く(O)"), ok_.w - 8},
          {_("キャンセル"), cancel_.w - 8}};
}

// The row keeps clear of the list's 2-pixel edge and of the scroll bar. r is not checked against
// VisibleRows.
TBoxRect TFileDialogView::RowRect(int r) const {
  return {list_.x + 2, list_.y + 2 + r * RowHeight, list_.w - 4 - ScrollWidth, RowHeight};
}

// Height 0 means that everything fits and there is no thumb; callers test for that. Otherwise the
// thumb takes the visible share of the track, at least 12 pixels. With 24 entries the track is 216
// - 32 = 184 and the thumb 184 * 12 / 24 = 92; Top = 12, the last position, puts it 92 down, flush
// with the track's end.
TBoxRect TFileDialogView::ThumbRect(const TFileDialogModel& model) const {
  const int track = scrollBar_.h - 2 * ScrollWidth;
  const int count = int(model.Entries().size());
  if (count <= VisibleRows) return {scrollBar_.x, scrollBar_.y + ScrollWidth, ScrollWidth, 0};
  const int thumb = std::max(12, track * VisibleRows / count);
  const int top = (track - thumb) * model.Top / std::max(1, count - VisibleRows);
  return {scrollBar_.x, scrollBar_.y + ScrollWidth + top, ScrollWidth, thumb};
}

TFileDialogView::THit TFileDialogView::HitTest(const TFileDialogModel& model, int x, int y) const {
  if (ok_.Contains(x, y)) return {TPart::Ok};
  if (cancel_.Contains(x, y)) return {TPart::Cancel};
  if (scrollBar_.Contains(x, y)) {
    if (y < scrollBar_.y + ScrollWidth) return {TPart::ScrollUp};
    if (y >= scrollBar_.y + scrollBar_.h - ScrollWidth) return {TPart::ScrollDown};
    const TBoxRect thumb = ThumbRect(model);
    // Without a thumb the track does not react, though the arrow buttons still do.
    if (thumb.h == 0) return {};
    if (y < thumb.y) return {TPart::TrackAbove};
    if (y >= thumb.y + thumb.h) return {TPart::TrackBelow};
    return {TPart::Thumb};
  }
  // The hit carries the entry's index, not the row on screen, so it can go straight to the model.
  // Blank rows below the last entry hit nothing.
  for (int r = 0; r < VisibleRows; ++r) {
    const int index = model.Top + r;
    if (index < int(model.Entries().size()) && RowRect(r).Contains(x, y)) return {TPart::Row, index};
  }
  return {};
}

void TFileDialogView::Paint(TDirectDrawSurface& s, const TFileDialogModel& model, const THit& hot) const {
  const int pts = BoxFontPoints;
  const int textHeight = text_.TextHeight(pts);
  auto label = [&](int x, TBoxRect beside, const std::string& t) {
    text_.Draw(s, x, beside.y + (beside.h - textHeight) / 2, pts, Text, false, t);
  };
  auto field = [&](TBoxRect r, const std::string& t) {
    FillBoxRect(s, r, Window);
    DrawSunkenEdge(s, r);
    const std::string shown = FitFromLeft(text_, pts, t, r.w - 12);
    text_.Draw(s, r.x + 5, r.y + (r.h - textHeight) / 2, pts, Text, false, shown);
  };
  // The name field: its text from a character that keeps the caret in
  // view, the selection in the list's colours, the caret.
  auto nameField = [&](TBoxRect r) {
    FillBoxRect(s, r, Window);
    DrawSunkenEdge(s, r);
    const std::string& t = model.Name;
    // Caret and Anchor are public and may lag behind a changed Name; substr would throw on an
    // offset past the end.
    const size_t caret = std::min(model.Caret, t.size()), anchor = std::min(model.Anchor, t.size());
    const int room = r.w - 12;
    size_t first = 0;
    // No scroll position is stored: each paint drops whole characters from the left until the text
    // up to the caret fits. A short name therefore starts at 0.
    while (first < caret && text_.TextWidth(pts, t.substr(first, caret - first)) > room)
      first += Utf8CharLength(t, first);
    size_t last = first;
    // The next character is measured together with the text before it, so none is shown cut off at
    // the right.
    while (last < t.size() && text_.TextWidth(pts, t.substr(first, last + Utf8CharLength(t, last) - first)) <= room)
      last += Utf8CharLength(t, last);
    // Offsets outside the visible stretch are pulled to its nearer end, which keeps the selection
    // and caret inside the field.
    auto xOf = [&](size_t at) {
      return r.x + 5 + text_.TextWidth(pts, t.substr(first, std::clamp(at, first, last) - first));
    };
    const int ty = r.y + (r.h - textHeight) / 2;
    text_.Draw(s, r.x + 5, ty, pts, Text, false, t.substr(first, last - first));
    // The selection may run either way from the anchor, hence min and max. If it covers bytes 0 to
    // 20 and the view starts at 10, only the part from 10 on is coloured.
    const size_t from = std::clamp(std::min(caret, anchor), first, last);
    const size_t to = std::clamp(std::max(caret, anchor), first, last);
    if (from < to) {
      FillBoxRect(s, {xOf(from), r.y + 3, xOf(to) - xOf(from), r.h - 6}, Selection);
      // The fill has covered the text drawn above, so the selected part is drawn again in the
      // light colour.
      text_.Draw(s, xOf(from), ty, pts, Light, false, t.substr(from, to - from));
    }
    FillBoxRect(s, {xOf(caret), r.y + 4, 1, r.h - 8}, Dark);
  };

  DrawBoxPanel(s, text_, panel_, model.Saving() ? _("名前を付けて保存") : _("ファイルを開く"));
  label(panel_.x + 14, location_, _("場所:"));
  field(location_, model.Folder().string());
  DrawFolderIcon(s, location_.x - 20, location_.y + 3);

  FillBoxRect(s, list_, Window);
  DrawSunkenEdge(s, list_);
  const auto& entries = model.Entries();
  for (int r = 0; r < VisibleRows; ++r) {
    const int index = model.Top + r;
    if (index >= int(entries.size())) break;
    const TBoxRect row = RowRect(r);
    const bool selected = index == model.Selected;
    const bool lit = hot.Part == TPart::Row && hot.Row == index;
    // The bar starts 20 pixels in to leave the icon on the plain background. Selection takes
    // precedence over the pointer's highlight.
    if (selected) FillBoxRect(s, {row.x + 20, row.y + 1, row.w - 22, row.h - 2}, Selection);
    else if (lit) FillBoxRect(s, {row.x + 20, row.y + 1, row.w - 22, row.h - 2}, 0xE8EEFA);
    if (entries[index].Folder) DrawFolderIcon(s, row.x + 2, row.y + 1);
    else DrawPageIcon(s, row.x + 2, row.y + 1);
    const std::string shown = FitFromLeft(text_, pts, entries[index].Name, row.w - 30);
    text_.Draw(s, row.x + 23, row.y + (row.h - textHeight) / 2, pts, selected ? Light : Text, false, shown);
  }
  if (!model.Problem().empty()) {
    // The message follows the last entry but starts no lower than row 10, so that its two lines
    // stay within the twelve rows.
    const int top = list_.y + 2 + std::min(int(entries.size()), VisibleRows - 2) * RowHeight;
    const auto lines = WrapBoxText(text_, pts, model.Problem(), list_.w - 30 - ScrollWidth);
    for (size_t i = 0; i < lines.size() && i < 2; ++i)
      text_.Draw(s, list_.x + 8, top + int(i) * RowHeight + 2, pts, ErrorText, false, lines[i]);
  }

  // The scroll bar.
  FillBoxRect(s, scrollBar_, 0xE0E0E0);
  const TBoxRect up{scrollBar_.x, scrollBar_.y, ScrollWidth, ScrollWidth};
  const TBoxRect down{scrollBar_.x, scrollBar_.y + scrollBar_.h - ScrollWidth, ScrollWidth, ScrollWidth};
  for (auto [r, isUp, part] : {std::tuple{up, true, TPart::ScrollUp}, std::tuple{down, false, TPart::ScrollDown}}) {
    FillBoxRect(s, r, hot.Part == part ? HotFace : Face);
    DrawRaisedEdge(s, r);
    DrawArrowGlyph(s, r, isUp);
  }
  // The same rectangle that HitTest uses, so the thumb is grabbed exactly where it is seen.
  const TBoxRect thumb = ThumbRect(model);
  if (thumb.h > 0) {
    FillBoxRect(s, thumb, hot.Part == TPart::Thumb ? HotFace : Face);
    DrawRaisedEdge(s, thumb);
  }

  label(panel_.x + 14, name_, _("ファイル名(N):"));
  nameField(name_);
  label(panel_.x + 14, type_, _("ファイルの種類(T):"));
  field(type_, _(model.Filter().Description));
  DrawBoxButton(s, text_, ok_, model.Saving() ? _("保存(S)") : _("開く(O)"), hot.Part == TPart::Ok, true);
  DrawBoxButton(s, text_, cancel_, _("キャンセル"), hot.Part == TPart::Cancel, false);
}
