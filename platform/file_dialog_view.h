// The file dialog's picture: layout, painting and what lies under a point.
#pragma once
#include "platform/box_painter.h"
#include "platform/file_dialog_model.h"

#include <string>
#include <vector>

class TTextRenderer;

class TFileDialogView {
 public:
  enum class TPart { None, Row, Ok, Cancel, ScrollUp, ScrollDown, TrackAbove, TrackBelow, Thumb };
  struct THit {
    TPart Part = TPart::None;
    int Row = -1;  // the entry index for TPart::Row
  };

  explicit TFileDialogView(TTextRenderer& text);

  // Entries shown at once in the list.
  static constexpr int VisibleRows = 12;

  THit HitTest(const TFileDialogModel& model, int x, int y) const;
  // Paints the dialog; hot is the part under the pointer. Called from the
  // display's overlay.
  void Paint(TDirectDrawSurface& surface, const TFileDialogModel& model, const THit& hot) const;

  const TBoxRect& Panel() const { return panel_; }
  // Each label, caption and button text the dialog draws, in the chosen
  // language, with the width it has (so every language's texts can be held
  // to their places); the filter's description in the type field.
  struct TTextRoom {
    std::string Text;
    int Room;
  };
  std::vector<TTextRoom> TextRooms(bool saving, const std::string& filterDescription) const;
  const TBoxRect& OkButton() const { return ok_; }
  const TBoxRect& CancelButton() const { return cancel_; }
  // The screen rectangle of list row r (0 = the first row in view).
  TBoxRect RowRect(int r) const;

 private:
  TTextRenderer& text_;
  TBoxRect panel_, location_, list_, scrollBar_, name_, type_, ok_, cancel_;
  TBoxRect ThumbRect(const TFileDialogModel& model) const;
};
