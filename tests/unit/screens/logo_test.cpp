// The maker logo drawn and timed by the real frame handler.
#include "screen_fixture.h"
#include "screens/screen_rules.h"

namespace {

using LogoTest = ScreenFixture;

// The clock falls by one a frame. Frame 1 is drawn with 200 and frame n with 201 - n, so frame 201
// has clock 0 and plays the jingle, and frame 301 has -100 and ends in the title.
TEST_F(LogoTest, JingleOnlyInTheFrameDrawnWithClockZeroAndTitleAfter301Frames) {
  // Drops whatever was played before the first counted frame.
  backend_->PlayedWaves.clear();
  std::vector<int> jingleFrames;
  int frames = 0;
  // The bound of 1000 ends the test with a failure if the title never comes.
  while (State().Scene != scTitle && frames < 1000) {
    const size_t before = backend_->PlayedWaves.size();
    // Before the first frame the clock is not yet set up, so its value of 200 is given by hand.
    const int32_t drawnWith = frames == 0 ? 200 : State().Clock;
    Frame();
    ++frames;
    for (size_t k = before; k < backend_->PlayedWaves.size(); ++k) {
      EXPECT_EQ(backend_->PlayedWaves[k], WaveHandle(SndJingle)) << "frame drawn with Clock " << drawnWith;
      jingleFrames.push_back(drawnWith);
    }
  }
  EXPECT_EQ(frames, 301);
  EXPECT_EQ(jingleFrames, std::vector<int>{0});
  EXPECT_EQ(State().Stage, 1);
}

TEST_F(LogoTest, EveryPassSelectsStageOneAndClearsStartAndEdit) {
  State().Stage = 9;
  State().Scene = scLogoStart;
  // Both flags are raised so that the zeros expected in the title prove a reset.
  State().HoverStart = 1;
  State().HoverEdit = 1;
  Frame();
  EXPECT_EQ(State().Scene, scLogo);
  EXPECT_EQ(State().Stage, 1);
  EXPECT_EQ(State().Clock, 199);
  // The press takes effect in the next frame, which goes to the title long before the clock would.
  form_->Game.LogoPress(mbLeft);
  Frame();
  EXPECT_EQ(State().Scene, scTitle);
  EXPECT_EQ(State().HoverStart, 0);
  EXPECT_EQ(State().HoverEdit, 0);
}

TEST_F(LogoTest, FirstFrameShowsOnlyTheCentreCopyInItsColourAtTheCentre) {
  Frame();
  // Only the copy (3, 3) has the colour 200 * 9 * 255; it stands at (192, 200).
  const uint32_t centre = PixelOfColor(LogoCopy(200, 3, 3).Color);
  const int width = text_->TextWidth(32, MakerText), height = text_->TextHeight(32);
  const TBox box = FindPixels(Picture(), 0, 0, ScreenWidth, ScreenHeight,
                              [&](uint32_t p) { return p == centre; });
  ASSERT_FALSE(box.Empty());
  // Bounds rather than equal edges, because the glyphs need not fill the measured box.
  EXPECT_GE(box.Left, 192);
  EXPECT_GE(box.Top, 200);
  EXPECT_LE(box.Right, 192 + width);
  EXPECT_LE(box.Bottom, 200 + height);
  // A copy 200 pixels apart: (4, 3) at (392, 200) in 200 * 12 * 255, the
  // only copy of that colour above y = 300 ((3, 4) stands at (192, 400)).
  const uint32_t right = PixelOfColor(LogoCopy(200, 4, 3).Color);
  const TBox rightBox = FindPixels(Picture(), 0, 0, ScreenWidth, 300,
                                   [&](uint32_t p) { return p == right; });
  ASSERT_FALSE(rightBox.Empty());
  EXPECT_GE(rightBox.Left, 392);
  EXPECT_LE(rightBox.Right, 392 + width);
}

TEST_F(LogoTest, PresentsShowsInWhiteOnlyOnceClockIsBelowZero) {
  const auto white = [](uint32_t p) { return p == 0xFFFFFFu; };
  // The whole picture left of the pointer sprite, whose lit edge is white.
  const int right = State().MouseX;
  Frame();
  // Each frame lowers the clock after drawing, so the frames from here are drawn with 1, 0 and -1.
  State().Clock = 1;
  Frame();
  EXPECT_TRUE(FindPixels(Picture(), 0, 0, right, ScreenHeight, white).Empty());
  Frame();  // drawn with Clock 0
  EXPECT_TRUE(FindPixels(Picture(), 0, 0, right, ScreenHeight, white).Empty());
  Frame();  // drawn with Clock -1
  const TBox box = FindPixels(Picture(), 0, 0, right, ScreenHeight, white);
  ASSERT_FALSE(box.Empty());
  EXPECT_GE(box.Left, 238);
  EXPECT_GE(box.Top, 250);
  EXPECT_LE(box.Right, 238 + text_->TextWidth(32, "Presents"));
  EXPECT_LE(box.Bottom, 250 + text_->TextHeight(32));
}

TEST_F(LogoTest, APressBeforeTheLogoIsSetUpDoesNothing) {
  ASSERT_EQ(State().Scene, scLogoStart);
  form_->DXDraw1MouseDown(mbLeft, {}, 0, 0);
  // The clock is still 0 and the next frame sets up the logo as usual, so the early press is not
  // kept for later.
  EXPECT_EQ(State().Clock, 0);
  Frame();
  EXPECT_EQ(State().Clock, 199);
}

}  // namespace
