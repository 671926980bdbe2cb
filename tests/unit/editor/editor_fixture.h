// The real Form1 on the headless backend with its display initialised, and
// a blank reference picture to draw what an editor frame should show.
#pragma once
#include <string>

#include "tests/support/headless_game.h"

class EditorFixture : public HeadlessGameFixture {
 protected:
  void SetUp() override {
    HeadlessGameFixture::SetUp();
    WriteSmallMidi();
    StartForm();
  }

  // Font colour value: red in the lowest byte.
  void SolidText(TDirectDrawSurface& ref, int size, int32_t color, int x, int y, const std::string& text) {
    text_->Draw(ref, x, y, size, PixelOfColor(color), true, text);
  }

  // The first differing pixel, as text; empty when the pictures are equal.
  static std::string FirstDifference(const TDirectDrawSurface& a, const TDirectDrawSurface& b) {
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x)
        if (a.At(x, y) != b.At(x, y)) return "differs at " + std::to_string(x) + "," + std::to_string(y);
    return "";
  }
};
