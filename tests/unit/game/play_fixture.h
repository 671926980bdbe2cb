// The real Form1 on the headless backend, display initialised, with a
// reference picture to draw what a frame should show.
#pragma once
#include <string>

#include "game/rules/board.h"
#include "game/attempt.h"
#include "game/rules/drop_rules.h"
#include "tests/support/headless_game.h"

// The first pixel where two pictures differ inside an area, as text; empty when equal.
inline std::string FirstDifference(const TDirectDrawSurface& a, const TDirectDrawSurface& b, int left,
                                   int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (a.At(x, y) != b.At(x, y)) return "differs at " + std::to_string(x) + "," + std::to_string(y);
  return "";
}

class PlayFixture : public HeadlessGameFixture {
 protected:
  void SetUp() override {
    HeadlessGameFixture::SetUp();
    WriteSmallMidi();
    StartForm();
    // The pointer in the status strip, left of every button and text it could hide.
    State().MouseX = 260;
    State().MouseY = 470;
  }

  // Starts a stage string as stage `stage` (its board replaced) and enters play.
  void Play(const std::string& stageString, int32_t stage = 1) {
    State().Stage = stage;
    StartStage(State());
    State().Play.Board = BuildBoard(stageString);
    State().Scene = scPlay;
    State().Play.PendingSound = 0;
  }

  void Text(TDirectDrawSurface& ref, int size, int32_t color, int x, int y, const std::string& text) {
    text_->Draw(ref, x, y, size, PixelOfColor(color), false, text);
  }
  int Centred(int size, const std::string& text) { return 320 - text_->TextWidth(size, text) / 2; }
  void Pointer(TDirectDrawSurface& ref) { Sprite(ref, imgPointer, State().MouseX, State().MouseY, 0); }
};
