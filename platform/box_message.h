// The message box's picture: its layout, its painting and which button lies
// under a point. Holds no loop and reads no input.
#pragma once
#include <string>
#include <vector>

#include "platform/box_painter.h"

class TTextRenderer;

enum class TBoxAnswer { Yes, No, Ok };

struct TBoxContent {
  std::string Caption;
  std::string Text;
  TBoxIcon Icon = TBoxIcon::None;
  bool YesNo = false;  // Yes and No buttons; otherwise one OK button
  bool Wait = false;   // one Cancel button (answer No) instead of OK: a wait box
};

class TMessageBoxView {
 public:
  // Lays the box out once, centred on the 640x480 picture.
  TMessageBoxView(TTextRenderer& text, const TBoxContent& content);

  const TBoxRect& Panel() const { return panel_; }
  int ButtonCount() const { return int(buttons_.size()); }
  const TBoxRect& ButtonRect(int i) const { return buttons_[i].Rect; }
  const std::string& ButtonLabel(int i) const { return buttons_[i].Label; }
  // The text had more lines than the box can show: the last shown ends in "…".
  bool TextCut() const { return textCut_; }
  TBoxAnswer ButtonAnswer(int i) const { return buttons_[i].Answer; }
  // The button under (x, y), -1 when none.
  int ButtonAt(int x, int y) const;

  // Paints the box; hot is the button under the pointer (-1 none), focus the
  // one Enter presses. Called from the display's overlay; never throws on
  // its own.
  void Paint(TDirectDrawSurface& surface, int hot, int focus) const;

 private:
  struct TButton {
    TBoxRect Rect;
    std::string Label;
    TBoxAnswer Answer;
  };
  TTextRenderer& text_;
  TBoxContent content_;
  TBoxRect panel_;
  int iconX_ = 0, iconY_ = 0, textX_ = 0, textY_ = 0, lineHeight_ = 0;
  std::vector<std::string> lines_;
  bool textCut_ = false;
  std::vector<TButton> buttons_;
};
