// The real Form1 on the headless backend in a fresh program folder, with
// the display initialised so frames draw; and picture helpers.
#pragma once
#include <algorithm>
#include <string>

#include "tests/support/headless_game.h"

// A box of pixels, right and bottom exclusive; empty when nothing matched.
struct TBox {
  int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
  bool Empty() const { return Right < 0; }
  int CentreX() const { return (Left + Right) / 2; }
  int CentreY() const { return (Top + Bottom) / 2; }
};

// The box around the pixels within an area that pass a test.
template <typename TTest>
TBox FindPixels(const TDirectDrawSurface& picture, int left, int top, int right, int bottom, TTest test) {
  TBox box;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (!test(picture.At(x, y))) continue;
      box.Left = std::min(box.Left, x);
      box.Top = std::min(box.Top, y);
      box.Right = std::max(box.Right, x + 1);
      box.Bottom = std::max(box.Bottom, y + 1);
    }
  }
  return box;
}


// True when the two pictures agree everywhere in the area.
inline bool SameArea(const TDirectDrawSurface& a, const TDirectDrawSurface& b, int left, int top, int right,
                     int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (a.At(x, y) != b.At(x, y)) return false;
  return true;
}

class ScreenFixture : public HeadlessGameFixture {
 protected:
  void SetUp() override {
    HeadlessGameFixture::SetUp();
    WriteSmallMidi();
    StartForm();
    // The pointer sprite away from everything the tests look at.
    State().MouseX = 630;
    State().MouseY = 200;
  }

  int WaveHandle(TSoundIndex s) const { return form_->DXWaveList1.Items.at(size_t(s)).Handle(); }
};
