// The real SDL backend's touch: a finger down is a tap, the pointer moved
// there first and then, once a picture has been drawn since (the editor
// finds the cell under the pointer in a frame), a left press; the pointer
// SDL makes of a touch is not read twice.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_test_hand.h"
#include "platform/surface.h"

namespace {

class SdlTouch : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend_.OpenDisplay(false);
    backend_.TapPressWaitMs = 3600 * 1000;  // only a picture lets the press come
    TInputEvent drained;
    while (backend_.PollEvent(drained)) {
    }
  }
  // A finger at a fraction of the window.
  static void Finger(SdlTestHand::TFinger kind, float x, float y) {
    ASSERT_EQ(SdlTestHand::PushFinger(kind, x, y), "");
  }
  // The next event; a poll may first end at the mark SDL leaves where its
  // previous pumping ended.
  TInputEvent Next() {
    TInputEvent e;
    bool got = false;
    for (int poll = 0; poll < 3 && !got; ++poll) got = backend_.PollEvent(e);
    EXPECT_TRUE(got);
    return e;
  }
  TSdlBackend backend_;
  TDirectDrawSurface picture_{ScreenWidth, ScreenHeight};
};

TEST_F(SdlTouch, ATapIsAMoveThereThenALeftPressCountedAsClicks) {
  struct TCase {
    const char* name;
    float x, y;
    int px, py, clicks;
  };
  // The dummy display's window is the picture's 640x480, one to one.
  const TCase taps[] = {
      {"first tap", 0.5f, 0.25f, 320, 120, 1},
      {"again, a few pixels off", 0.51f, 0.26f, 326, 124, 2},
      {"a third time", 0.5f, 0.25f, 320, 120, 3},
      {"elsewhere", 0.1f, 0.9f, 64, 432, 1},
  };
  for (const TCase& t : taps) {
    SCOPED_TRACE(t.name);
    Finger(SdlTestHand::TFinger::Down, t.x, t.y);
    const TInputEvent move = Next();
    EXPECT_EQ(move.Kind, TInputEvent::evMouseMove);
    EXPECT_EQ(move.X, t.px);
    EXPECT_EQ(move.Y, t.py);
    TInputEvent early;
    EXPECT_FALSE(backend_.PollEvent(early)) << "a press before a frame, kind " << int(early.Kind);
    backend_.Present(picture_);
    const TInputEvent press = Next();
    EXPECT_EQ(press.Kind, TInputEvent::evMouseDown);
    EXPECT_EQ(press.Button, mbLeft);
    EXPECT_EQ(press.X, t.px);
    EXPECT_EQ(press.Y, t.py);
    EXPECT_EQ(press.Clicks, t.clicks);
  }
}

TEST_F(SdlTouch, AFingerMovingMovesThePointerAndSdlsOwnPointerForATouchIsNotReadAgain) {
  Finger(SdlTestHand::TFinger::Motion, 0.25f, 0.5f);
  const TInputEvent move = Next();
  EXPECT_EQ(move.Kind, TInputEvent::evMouseMove);
  EXPECT_EQ(move.X, 160);
  EXPECT_EQ(move.Y, 240);

  ASSERT_EQ(SdlTestHand::PushMouseDown(true, 10, 10), "");
  ASSERT_EQ(SdlTestHand::PushMouseMotion(true), "");
  TInputEvent none;
  for (int poll = 0; poll < 3; ++poll) EXPECT_FALSE(backend_.PollEvent(none)) << "kind " << int(none.Kind);

  // A real mouse's press still is one.
  ASSERT_EQ(SdlTestHand::PushMouseDown(false, 10, 10), "");
  EXPECT_EQ(Next().Kind, TInputEvent::evMouseDown);
}

}  // namespace
