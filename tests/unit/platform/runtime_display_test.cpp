// The display: its handlers once per transition, failure, lost screen,
// and what Flip and Repaint present.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/canvas.h"
#include "platform/display.h"
#include "platform/errors.h"
#include "platform/headless/headless_backend.h"
#include "platform/text_renderer.h"
#include "tests/unit/platform/test_font.h"

namespace {

// Drives a TDXDraw on a headless backend and checks how the display comes up, goes down and
// presents its frames. The fixture counts the handler calls and supplies one small image sheet.
// The tests then draw on the back surface, call Flip or Repaint, and compare that surface with the
// picture the backend received last. Initialize has to come before anything is presented, since a
// Flip on a display that is down does nothing. Colours are packed as 0xRRGGBB.
constexpr uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF;

struct TDisplayFixture : ::testing::Test {
  THeadlessBackend backend{[](TInputEvent&, bool) { return false; }};
  TTextRenderer text{TestFont()};
  TDXDraw draw{backend, text};
  TDXImageList images;
  int initializes = 0, finalizes = 0;

  void SetUp() override {
    draw.OnInitialize = [this] { ++initializes; };
    draw.OnFinalize = [this] { ++finalizes; };
    // One opaque 2x1 sheet of 1x1 patterns: red, green.
    TPictureCollectionItem item;
    item.Picture.Width = 2;
    item.Picture.Height = 1;
    item.Picture.BitCount = 24;
    item.Picture.Pixels = {{255, 0, 0}, {0, 255, 0}};
    item.PatternWidth = 1;
    item.PatternHeight = 1;
    images.Items.Items.push_back(item);
    draw.ImageList = &images;
  }
  TPictureCollectionItem& Item() { return images.Items[0]; }
  // Clears the surface first, so a draw that did nothing reads back as 0 and not as the colour of
  // an earlier call. A 1x1 pattern drawn at (5, 5) covers just the pixel that is read.
  uint32_t DrawnPattern(int pattern) {
    draw.Surface().Fill(0);
    Item().Draw(draw.Surface(), 5, 5, pattern);
    return draw.Surface().At(5, 5);
  }
};

TEST_F(TDisplayFixture, HandlersRunOncePerTransition) {
  draw.Finalize();  // not initialised: nothing happens
  EXPECT_EQ(finalizes, 0);
  draw.Options = 0;
  draw.Initialize();
  draw.Initialize();
  EXPECT_EQ(initializes, 1);
  EXPECT_TRUE(draw.Initialized());
  EXPECT_TRUE(backend.DisplayOpen);
  EXPECT_FALSE(backend.FullScreen);
  draw.Finalize();
  draw.Finalize();
  EXPECT_EQ(finalizes, 1);
  EXPECT_FALSE(draw.Initialized());
  EXPECT_FALSE(backend.DisplayOpen);
  draw.Options = doFullScreen;
  draw.Initialize();
  EXPECT_EQ(initializes, 2);
  EXPECT_TRUE(backend.FullScreen);
}

TEST_F(TDisplayFixture, SheetsAreCutBeforeTheInitialiseHandlerAndDroppedAtFinalize) {
  bool readyInHandler = false;
  // Takes the place of the counting handler and samples Ready while Initialize is still running; a
  // check after Initialize could not tell whether the sheet was cut before or after the handler.
  draw.OnInitialize = [&] { readyInHandler = Item().Ready(); };
  EXPECT_FALSE(Item().Ready());
  draw.Initialize();
  EXPECT_TRUE(readyInHandler);
  draw.Finalize();
  EXPECT_FALSE(Item().Ready());
}

TEST_F(TDisplayFixture, AFailedInitialiseRaisesTheModeErrorAndStaysDown) {
  backend.FailOpenDisplay = true;
  try {
    draw.Initialize();
    // FAIL also leaves the test, so the checks below do not run on a display that opened after
    // all.
    FAIL() << "no error raised";
  } catch (const EDXDrawError& e) {
    EXPECT_STREQ(e.what(), "ディスプレイモードを変更できません (640x480 8bit)");
  }
  EXPECT_FALSE(draw.Initialized());
  EXPECT_FALSE(draw.CanDraw());
  EXPECT_EQ(initializes, 0);
  // The failed Initialize never ran its handler, so this Finalize must not run the closing one
  // either.
  draw.Finalize();
  EXPECT_EQ(finalizes, 0);
  backend.FailOpenDisplay = false;
  draw.Initialize();
  EXPECT_EQ(initializes, 1);
}

TEST_F(TDisplayFixture, AFailingFinaliseHandlerStillTakesTheDisplayDown) {
  draw.Initialize();
  draw.OnFinalize = [] { throw EInOutError("pass.dat: disk full"); };
  EXPECT_THROW(draw.Finalize(), EInOutError);
  EXPECT_FALSE(draw.Initialized());
  EXPECT_FALSE(backend.DisplayOpen);
}

TEST_F(TDisplayFixture, ALostScreenCannotDrawAndIsRestoredOnReturn) {
  draw.Initialize();
  EXPECT_TRUE(draw.CanDraw());
  ASSERT_EQ(DrawnPattern(0), Red);
  backend.SetScreenLost(true);
  EXPECT_FALSE(draw.CanDraw());
  // The sheet changes while the screen is away; the return cuts it anew.
  Item().Picture.Pixels[0] = {0, 0, 255};
  // Drawing on the back surface still works while the screen is lost, but from the patterns cut
  // earlier. Pixel {0, 0, 255} shows up as 0x0000FF once the screen is back.
  EXPECT_EQ(DrawnPattern(0), Red) << "not re-cut yet";
  EXPECT_FALSE(draw.CanDraw());
  backend.SetScreenLost(false);
  EXPECT_TRUE(draw.CanDraw());
  EXPECT_EQ(DrawnPattern(0), Blue);
}

TEST_F(TDisplayFixture, FlipRefusesAHeldCanvas) {
  draw.Initialize();
  // Text output leaves the surface locked until Release, and Flip throws before it presents
  // anything.
  draw.Surface().Canvas().TextOut(0, 0, "A");
  ASSERT_TRUE(draw.Surface().Locked());
  EXPECT_THROW(draw.Flip(), std::logic_error);
  EXPECT_EQ(backend.PresentCount, 0);
  draw.Surface().Canvas().Release();
  draw.Flip();
  EXPECT_EQ(backend.PresentCount, 1);
}

TEST_F(TDisplayFixture, FlipPresentsTheFrameWithTheOverlayAndRepaintRedrawsIt) {
  draw.Flip();  // not initialised: nothing
  EXPECT_EQ(backend.PresentCount, 0);
  draw.Initialize();
  draw.Surface().Fill(Red);
  draw.SetOverlay([](TDirectDrawSurface& s) { s.At(1, 1) = Green; });
  draw.Flip();
  EXPECT_EQ(backend.LastPicture().At(0, 0), Red);
  EXPECT_EQ(backend.LastPicture().At(1, 1), Green);
  EXPECT_EQ(draw.Surface().At(1, 1), Red) << "the overlay never touches the back surface";
  EXPECT_EQ(draw.LastPresented().At(1, 1), Green);

  // The next frame is being drawn; a repaint shows the last finished one.
  draw.Surface().Fill(Blue);
  // Repaint starts from the finished frame without its old overlay, so (1, 1) is red again and
  // just (2, 2) is green.
  draw.SetOverlay([](TDirectDrawSurface& s) { s.At(2, 2) = Green; });
  draw.Repaint();
  EXPECT_EQ(backend.PresentCount, 2);
  EXPECT_EQ(backend.LastPicture().At(0, 0), Red);
  EXPECT_EQ(backend.LastPicture().At(1, 1), Red);
  EXPECT_EQ(backend.LastPicture().At(2, 2), Green);
}

TEST_F(TDisplayFixture, UnderABoxTheGamesPointerIsLeftOut) {
  draw.Initialize();
  // A frame: red picture, the game's 3x2 "pointer" in blue at (10, 20),
  // partly off the right edge in a second frame.
  auto frame = [&](int x, int y) {
    draw.Surface().Fill(Red);
    // Must come before the pointer is drawn, because the pixels to put back are the red ones
    // beneath it. At x = ScreenWidth - 2 the 3 wide rectangle runs one column off the screen,
    // while the loop below stops at the edge.
    draw.KeepUnderPointer(x, y, 3, 2);
    for (int py = y; py < y + 2; ++py)
      for (int px = x; px < std::min(x + 3, ScreenWidth); ++px) draw.Surface().At(px, py) = Blue;
    draw.Flip();
  };
  frame(10, 20);
  EXPECT_EQ(draw.LastPresented().At(12, 21), Blue) << "no box: the pointer is shown";
  draw.SetOverlay([](TDirectDrawSurface& s) { s.At(0, 0) = Green; });
  draw.Repaint();
  EXPECT_EQ(draw.LastPresented().At(0, 0), Green);
  for (int y : {20, 21})
    for (int x : {10, 11, 12}) EXPECT_EQ(draw.LastPresented().At(x, y), Red) << x << "," << y;
  frame(ScreenWidth - 2, 20);
  EXPECT_EQ(draw.LastPresented().At(ScreenWidth - 1, 21), Red) << "frames beneath the box";
  EXPECT_EQ(draw.Surface().At(ScreenWidth - 1, 21), Blue) << "the back surface keeps it";
  // A frame that failed before its flip keeps what the last flipped one hid.
  draw.Surface().Fill(Green);
  // Names a new rectangle without a flip. The repaint must still use the one saved with the last
  // flipped frame, so the right edge stays red and the green fill does not appear.
  draw.KeepUnderPointer(100, 100, 3, 2);
  draw.Repaint();
  EXPECT_EQ(draw.LastPresented().At(ScreenWidth - 1, 21), Red);
  EXPECT_EQ(draw.LastPresented().At(100, 100), Red);
  draw.SetOverlay(nullptr);
  frame(10, 20);
  EXPECT_EQ(draw.LastPresented().At(12, 21), Blue) << "the box closed: the pointer is back";
}

TEST_F(TDisplayFixture, ANewInitialiseStartsAFreshCanvas) {
  draw.Initialize();
  // Any size other than the default would do; it shows that the setting does not outlive Finalize.
  draw.Surface().Canvas().Font.Size = 30;
  draw.Finalize();
  draw.Initialize();
  EXPECT_EQ(draw.Surface().Canvas().Font.Size, TFont{}.Size);
}

TEST_F(TDisplayFixture, TheHiddenCursorStaysHidden) {
  draw.HideCursor();
  EXPECT_TRUE(backend.CursorHidden);
  draw.Initialize();
  EXPECT_TRUE(backend.CursorHidden);
}

}  // namespace
