// The ending and the stage grid drawn by the real frame handler.
#include <set>
#include <tuple>

#include "screen_fixture.h"
#include "screens/screen_rules.h"

namespace {

// One digit for each cell of an 18 by 12 stage (18 * 12 = 216), row after row. A '0' cell draws
// nothing.
const std::string EmptyStage(216, '0');

// A stage string with the given digits at 1-based (column, row) cells.
std::string StageWith(std::initializer_list<std::tuple<int, int, char>> cells) {
  // The rest stays '0'. A cell's index is (r - 1) * 18 + (c - 1): (1, 1) is 0, (2, 1) is 1 and
  // (18, 12) is 215, the last digit. Cells are not range-checked, so a row of 13 would write past
  // the end of the string.
  std::string stage = EmptyStage;
  for (auto [c, r, digit] : cells) stage[size_t((r - 1) * 18 + (c - 1))] = digit;
  return stage;
}

class EndingTest : public ScreenFixture {
 protected:
  // The first frame takes the form out of scLogoStart, after which a test can set the scene it
  // needs. The blanked stages keep stray targets and arrows out of the banner's picture, so light
  // inside the ring there is the text. The cleared outcome is what lets the return arrow show.
  void SetUp() override {
    ScreenFixture::SetUp();
    Frame();
    for (int i = 1; i <= StageCount; ++i) State().StageTable[size_t(i)] = EmptyStage;
    State().Play.Outcome = ocCleared;
  }
  // Sets the scene and the clock directly, without the play that leads here. The clock is the
  // value before the step: Frame(16) after EnterBanner(5080) draws with 5096.
  void EnterBanner(int32_t clock) {
    State().Scene = scEndingBanner;
    State().Clock = clock;
  }
  // The ring of blocks every stage picture has.
  void DrawRing(TDirectDrawSurface& picture) {
    // The top and bottom rows take 20 tiles each, corners included, so the side columns need only
    // y 32 to 384. That leaves 18 by 12 cells inside, the first at pixel (32, 32).
    for (int x = 0; x <= 608; x += 32) {
      form_->Game.Image(imgTiles).Draw(picture, x, 0, 0);
      form_->Game.Image(imgTiles).Draw(picture, x, 416, 0);
    }
    for (int y = 32; y <= 384; y += 32) {
      form_->Game.Image(imgTiles).Draw(picture, 0, y, 0);
      form_->Game.Image(imgTiles).Draw(picture, 608, y, 0);
    }
  }
  // Lit means not pure black, so text drawn in black goes unseen.
  bool AnyLit(int left, int top, int right, int bottom) {
    return !FindPixels(Picture(), left, top, right, bottom, [](uint32_t p) { return p != 0; }).Empty();
  }
};

TEST_F(EndingTest, StageGridDrawsEachDigitWhereItBelongsInsideTheRing) {
  // Digits 1 to 5 are patterns 0 to 4 of the tile sheet, 6 is the hazard and 7 the target. 8 and 9
  // have no picture below, so they must leave their cells empty. Cell (c, r) stands at pixel (c *
  // 32, r * 32): (18, 12) at (576, 384).
  const std::string stage = StageWith({{1, 1, '1'}, {18, 1, '2'}, {2, 1, '3'}, {3, 1, '4'}, {1, 12, '5'},
                                       {18, 12, '6'}, {9, 6, '7'}, {10, 6, '8'}, {11, 6, '9'}});
  auto expected = Reference();
  form_->Game.Image(imgTiles).Draw(*expected, 32, 32, 0);
  form_->Game.Image(imgTiles).Draw(*expected, 576, 32, 1);
  form_->Game.Image(imgTiles).Draw(*expected, 64, 32, 2);
  form_->Game.Image(imgTiles).Draw(*expected, 96, 32, 3);
  form_->Game.Image(imgTiles).Draw(*expected, 32, 384, 4);
  form_->Game.Image(imgHazard).Draw(*expected, 576, 384, 0);
  form_->Game.Image(imgTarget).Draw(*expected, 288, 192, 0);
  DrawRing(*expected);
  // The surface still holds the frame drawn in SetUp, and the comparison covers the whole screen.
  form_->Game.Surface().Fill(0);
  form_->Game.DrawStageGrid(stage);
  EXPECT_TRUE(SameArea(form_->Game.Surface(), *expected, 0, 0, ScreenWidth, ScreenHeight));
}

TEST_F(EndingTest, StageGridOfAShortStringDrawsWhatItHas) {
  // In "07" the 7 is the second digit, so column 2 of row 1: pixel (64, 32). Cells beyond the end
  // of the string count as empty, and the ring is drawn even for an empty string.
  auto withTarget = Reference();
  form_->Game.Image(imgTarget).Draw(*withTarget, 64, 32, 0);
  DrawRing(*withTarget);
  auto ringOnly = Reference();
  DrawRing(*ringOnly);
  const struct {
    std::string Stage;
    TDirectDrawSurface* Expected;
  } cases[] = {{"07", withTarget.get()}, {"", ringOnly.get()}, {"0", ringOnly.get()}};
  for (const auto& c : cases) {
    // Blackened for each case, so that the target of "07" cannot linger into the two cases that
    // expect the bare ring.
    form_->Game.Surface().Fill(0);
    form_->Game.DrawStageGrid(c.Stage);
    EXPECT_TRUE(SameArea(form_->Game.Surface(), *c.Expected, 0, 0, ScreenWidth, ScreenHeight))
        << "stage \"" << c.Stage << "\"";
  }
}

TEST_F(EndingTest, BannerShowsTheStageOfClockMod50) {
  State().StageTable[7] = StageWith({{1, 1, '7'}});
  auto target = Reference();
  form_->Game.Image(imgTarget).Draw(*target, 32, 32, 0);
  // The clock steps by 1 before the stage is picked: 6 becomes 7, 56 becomes 57 and 9956 becomes
  // 9957, each 7 modulo 50. Starting at 7 picks stage 8, starting at 5 picks stage 6, both blank.
  const struct {
    int32_t Clock;
    bool Stage7;
  } cases[] = {{6, true}, {56, true}, {7, false}, {5, false}, {9956, true}};
  for (const auto& c : cases) {
    EnterBanner(c.Clock);
    Frame(1);
    EXPECT_EQ(SameArea(Picture(), *target, 32, 32, 64, 64), c.Stage7) << "Clock " << c.Clock;
  }
}

TEST_F(EndingTest, BannerGrowsWithTheSteppedClockAroundItsCentre) {
  const std::string banner = "修行完了";
  EnterBanner(0);
  Frame(500);  // drawn with the stepped Clock 500: size 50
  // The search stays inside the ring, whose blocks would otherwise stretch the box to the whole
  // picture.
  const TBox box = FindPixels(Picture(), 32, 32, 608, 416, [](uint32_t p) { return p != 0; });
  ASSERT_FALSE(box.Empty());
  const int width = text_->TextWidth(50, banner);
  // The lit pixels may be a little narrower than the measured width, which can include space
  // beside the glyphs, but never wider.
  EXPECT_GT(box.Right - box.Left, width * 8 / 10);
  EXPECT_LE(box.Right - box.Left, width);
  EXPECT_NEAR(box.CentreX(), 320, 4);
  EXPECT_NEAR(box.CentreY(), 200, 10);
}

TEST_F(EndingTest, BannerTextStopsAt5100) {
  EnterBanner(5080);
  Frame(16);  // 5096
  EXPECT_TRUE(AnyLit(32, 32, 608, 416));
  EnterBanner(5084);
  Frame(16);  // 5100
  EXPECT_FALSE(AnyLit(32, 32, 608, 416));
}

TEST_F(EndingTest, SwitchToMessagesStartsTheMusicFromTheBeginning) {
  // The frame that arrives at exactly 10000 still belongs to the banner, and the music is silent.
  // The next one switches.
  EnterBanner(9990);
  Frame(10);
  EXPECT_EQ(State().Scene, scEndingBanner);
  EXPECT_FALSE(backend_->MusicIsPlaying);
  // Set beforehand so that the 0 expected below proves the switch clears it.
  State().HoverNext = 1;
  Frame(16);
  EXPECT_EQ(State().Scene, scEndingMessages);
  EXPECT_EQ(State().Clock, 16);
  EXPECT_EQ(State().HoverNext, 0);
  EXPECT_EQ(backend_->MusicRewinds, 1);
  EXPECT_TRUE(backend_->MusicIsPlaying);
  // The switching frame also draws the first line and the unlit arrow.
  EXPECT_TRUE(AnyLit(32, 60, 608, 85));
  // Above the ring of the banner's last stage picture, drawn in this frame too.
  auto arrow = Reference();
  form_->Game.Image(imgRIGHT).Draw(*arrow, 288, 400, 0);
  EXPECT_TRUE(SameArea(Picture(), *arrow, 280, 400, 360, 416));
}

TEST_F(EndingTest, ReturnArrowOnlyAfterAClearedStageAndLitItJitters) {
  State().Scene = scEndingMessages;
  State().HoverNext = 1;
  std::set<int> xs;
  // Each frame draws the arrow at one of three places. If they are equally likely, 60 frames miss
  // a given one with a chance of (2/3)^60, about 3 in 10^11.
  for (int i = 0; i < 60; ++i) {
    State().Clock = 0;
    Frame();
    for (int x : {286, 288, 290}) {
      auto arrow = Reference();
      form_->Game.Image(imgRIGHT).Draw(*arrow, x, 400, 1);
      if (SameArea(Picture(), *arrow, 280, 400, 360, 421)) xs.insert(x);
    }
  }
  EXPECT_EQ(xs, (std::set<int>{286, 288, 290}));
  // With the stage not cleared the arrow must vanish, though the test leaves HoverNext as it was.
  State().Play.Outcome = ocPlaying;
  Frame();
  EXPECT_FALSE(AnyLit(280, 400, 360, 421));
}

TEST_F(EndingTest, LinesAppearOnScheduleTestedBeforeTheStep) {
  struct TCase {
    int32_t Clock;
    int Top;
    bool Shown;
  };
  // Each pair straddles a threshold by one tick, and the line's y is 60 + threshold / 100: 3000
  // gives 90, 27000 gives 330. The frame steps the clock by 500, so a line still hidden at 3000
  // shows that the value before the step decides.
  const TCase cases[] = {
      {3000, 90, false}, {3001, 90, true},   {9000, 150, false}, {9001, 150, true},
      {12000, 180, false}, {12001, 180, true}, {18000, 240, false}, {18001, 240, true},
      {21000, 270, false}, {21001, 270, true}, {27000, 330, false}, {27001, 330, true},
  };
  State().Scene = scEndingMessages;
  for (const TCase& c : cases) {
    // Colour A or B may come out black (k = 0); a few frames make that moot.
    bool seen = false;
    // The clock is put back before every frame. Otherwise the second would start at 3500 and show
    // a line that should be hidden.
    for (int i = 0; i < 3; ++i) {
      State().Clock = c.Clock;
      Frame(500);
      seen = seen || AnyLit(0, c.Top, 620, c.Top + 27);  // left of the pointer
    }
    EXPECT_EQ(seen, c.Shown) << "line at y " << c.Top << ", Clock " << c.Clock;
  }
}

TEST_F(EndingTest, ClockRestsAt30000) {
  State().Scene = scEndingMessages;
  // 29990 + 16 would be 30006, so the first frame tests the cap and the second that the clock
  // stays there.
  State().Clock = 29990;
  Frame(16);
  EXPECT_EQ(State().Clock, 30000);
  Frame(16);
  EXPECT_EQ(State().Clock, 30000);
}

TEST_F(EndingTest, ReturnArrowStopsTheMusicAndGoesToTheLogo) {
  EnterBanner(10000);
  Frame(16);
  ASSERT_TRUE(backend_->MusicIsPlaying);
  // The pointer moves off the arrow first, which leaves the hover flag down. The press at the
  // arrow's own coordinates then does nothing.
  form_->DXDraw1MouseMove({}, 100, 100);
  form_->DXDraw1MouseDown(mbLeft, {}, 300, 410);  // acts on the flag, not here
  EXPECT_EQ(State().Scene, scEndingMessages);
  EXPECT_TRUE(backend_->MusicIsPlaying);
  form_->DXDraw1MouseMove({}, 300, 410);
  // PendingSound holds the sound's number plus one.
  EXPECT_EQ(State().Play.PendingSound, SndHover + 1);
  // The flag raised by the last move decides, so a right press at (0, 0) works as well.
  form_->DXDraw1MouseDown(mbRight, {}, 0, 0);
  EXPECT_EQ(State().Scene, scLogoStart);
  EXPECT_EQ(State().Play.PendingSound, SndClick + 1);
  EXPECT_FALSE(backend_->MusicIsPlaying);
}

}  // namespace
