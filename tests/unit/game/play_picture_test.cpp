// What the intro and the play frame draw, compared with reference pictures.
#include <string>

#include "game/intro.h"
#include "platform/box_loop.h"
#include "play_fixture.h"

namespace {

// Builds an otherwise empty stage string from (position, digit) pairs. Positions count along rows
// of 18 inside the board's outer ring: 4 * 18 + 4 = 76 is board cell (5,5). A position must be
// below 216, as the index is not checked, and a repeated one keeps its last digit.
std::string StageWith(std::initializer_list<std::pair<int, char>> cells) {
  std::string stage(216, '0');
  for (const auto& [pos, digit] : cells) stage[size_t(pos)] = digit;
  return stage;
}

// Offers Sprite as a public method, so that the free function DrawBoardCells can draw through the
// fixture.
class PlayPicture : public PlayFixture {
 public:
  void Image(TDirectDrawSurface& ref, int image, int x, int y, int pattern) { Sprite(ref, image, x, y, pattern); }
};

// Cells of the board pass (without the dissolving ones) as the frame should draw them.
void DrawBoardCells(PlayPicture& f, TDirectDrawSurface& ref, const std::string& board, int anim,
                    TRandom* jitter) {
  // Row by row, left to right: the order in which the frame takes its random numbers, so the loops
  // must not be swapped.
  for (int row = 0; row < 14; ++row)
    for (int col = 0; col < 20; ++col) {
      const char d = board[size_t(BoardIndex(col, row))];
      int dx = 0, dy = 0;
      // Only arrows tremble, each taking two numbers, x first, for a shift of -1 to 1. Without a
      // generator they stand still.
      if (d >= '2' && d <= '5' && jitter) {
        dx = jitter->Next(3) - 1;
        dy = jitter->Next(3) - 1;
      }
      // Digits '1' to '5' are patterns 0 to 4 of one sheet. Hazards and targets change pattern
      // every five ticks, so tick 4 still shows 0 and tick 9 shows 1. Other digits draw nothing
      // here.
      if (d >= '1' && d <= '5') f.Image(ref, imgTiles, col * 32 + dx, row * 32 + dy, d - '1');
      if (d == '6') f.Image(ref, imgHazard, col * 32, row * 32, anim / 5);
      if (d == '7') f.Image(ref, imgTarget, col * 32, row * 32, anim / 5);
    }
}

// Every tile kind, a row of arrows, a hazard and a target.
const std::string MixedStage = StageWith({{0, '1'}, {1, '2'}, {2, '3'}, {3, '4'}, {4, '5'}, {40, '6'},
                                           {41, '7'}, {100, '3'}, {215, '5'}});

TEST_F(PlayPicture, IntroDrawsOnlyTheTilesWhereEachVariantPutsThem) {
  // Stage 4 stands in for variant 0, since stage 0 is the edited stage.
  for (int32_t stage : {4, 1, 2, 3}) {
    for (int32_t clock : {0, 37, 100}) {
      State().Stage = stage;
      StartStage(State());
      State().Clock = clock;
      // Copied after the stage starts and before the frame draws, so the twin begins where the
      // frame's own draws begin.
      TRandom twin = form_->Game.Rng;
      Frame(1);  // under 5 ms: the intro stands still
      ASSERT_EQ(State().Clock, clock);
      ASSERT_EQ(State().Scene, scStageIntro);
      auto ref = Reference();
      for (int row = 0; row < 14; ++row)
        for (int col = 0; col < 20; ++col) {
          // Asked for empty cells too: in variant 1 each call takes two numbers, and skipping a
          // cell would shift the shake of those after it.
          const TIntroPosition p = IntroCellPosition(IntroVariant(stage), col, row, clock, twin);
          const char d = State().Play.Board[size_t(BoardIndex(col, row))];
          if (d >= '1' && d <= '5') Sprite(*ref, imgTiles, p.X, p.Y, d - '1');
          if (d == '6') Sprite(*ref, imgHazard, p.X, p.Y, 0);
          if (d == '7') Sprite(*ref, imgTarget, p.X, p.Y, 0);
        }
      Pointer(*ref);
      EXPECT_EQ(FirstDifference(Picture(), *ref, 0, 0, 640, 480), "") << "stage " << stage << " clock " << clock;
    }
  }
}

TEST_F(PlayPicture, ArrowsTrembleWhilePlayingAndStandOnceDecided) {
  Play(MixedStage);
  State().Play.AnimTick = 4;  // the board pass draws pattern 0
  TRandom twin = form_->Game.Rng;
  Frame();
  EXPECT_EQ(State().Play.AnimTick, 5);
  auto ref = Reference();
  DrawBoardCells(*this, *ref, State().Play.Board, 4, &twin);
  // The comparison stops at 447, where the status strip begins.
  EXPECT_EQ(FirstDifference(Picture(), *ref, 0, 0, 640, 447), "");

  // From here the attempt is decided, so the reference gets no generator. The tiles use tick 9, 9
  // / 5 = 1, and the burst the advanced tick 10, 10 / 5 = 2.
  State().Play.Outcome = ocFailed;
  State().Play.BurstX = 160;
  State().Play.BurstY = 192;
  State().Play.AnimTick = 9;  // board pattern 1; the burst, after the advance, pattern 2
  Frame();
  auto still = Reference();
  DrawBoardCells(*this, *still, State().Play.Board, 9, nullptr);
  Sprite(*still, imgBurst, 160, 192, 2);
  // Around the banner's two text lines, with room for their descenders.
  const int headlineBottom = 100 + 2 * text_->TextHeight(0);
  const int hintBottom = 320 + 2 * text_->TextHeight(20);
  // The banner has random colours, so only the three bands around it are compared. The middle one
  // ends at 319 because the hint's second copy is drawn one pixel higher than the first.
  EXPECT_EQ(FirstDifference(Picture(), *still, 0, 0, 640, 100), "");
  EXPECT_EQ(FirstDifference(Picture(), *still, 0, headlineBottom, 640, 319), "");
  EXPECT_EQ(FirstDifference(Picture(), *still, 0, hintBottom, 640, 447), "");
}

TEST_F(PlayPicture, DropsLieUnderTheTilesAndTargetsDissolveTurning) {
  // Position 38 is cell (3,3), pixels 96 to 127, so both drops below overlap its tile. The '8' at
  // cell (5,5) is a target already dissolving.
  Play(StageWith({{2 * 18 + 2, '1'}, {4 * 18 + 4, '8'}}));
  State().Play.DissolveTick[5][5] = 30;
  State().Play.DropX[2] = 100;
  State().Play.DropY[2] = 100;
  State().Play.DropDir[2] = 3;
  State().Play.DropX[3] = 96;
  State().Play.DropY[3] = 90;
  State().Play.DropDir[3] = 2;
  Frame();
  auto ref = Reference();
  // Drops go into the reference before the board so that the tile covers them; the other order
  // would show them on top. The pattern is the direction less one.
  Sprite(*ref, imgDrop, 100, 100, 2);
  Sprite(*ref, imgDrop, 96, 90, 1);
  DrawBoardCells(*this, *ref, State().Play.Board, 0, nullptr);
  form_->Game.Image(imgTarget).DrawRotate(*ref, 5 * 32 + 16, 5 * 32 + 16, 50, 50, 1, 0.5, 0.5, 30);
  EXPECT_EQ(FirstDifference(Picture(), *ref, 0, 0, 640, 447), "");
  // Drawn where the previous frame left them, then moved; the dissolve counted.
  EXPECT_EQ(State().Play.DropY[2], 102);
  // Direction 3 moved its drop two pixels down and direction 2 moved its drop two pixels right.
  EXPECT_EQ(State().Play.DropX[3], 98);
  EXPECT_EQ(State().Play.DissolveTick[5][5], 31);
}

TEST_F(PlayPicture, StatusStripAndButtons) {
  struct Case {
    int32_t stage;
    std::string name, label;
    int32_t hoverReset, hoverTitle, hoverEdit;
    // Stage 0 shows the edited stage's name, even an empty one, and has the EDIT button. A
    // built-in stage shows its number and has no EDIT.
    bool edit;
  } cases[] = {
      {12, "", "STAGE: 12", 1, 0, 0, false},
      {0, "mine", "STAGE: mine", 0, 1, 1, true},
      {0, "", "STAGE: ", 1, 0, 0, true},
  };
  for (const auto& c : cases) {
    State().EditName = c.name;
    Play(StageWith({{0, '1'}}), c.stage);
    State().Play.Speed = 7;
    State().HoverReset = c.hoverReset;
    State().HoverTitle = c.hoverTitle;
    State().HoverPlayEdit = c.hoverEdit;
    Frame();
    auto ref = Reference();
    DrawBoardCells(*this, *ref, State().Play.Board, 0, nullptr);
    if (c.edit) Sprite(*ref, imgEDIT, 180, 447, c.hoverEdit);
    Text(*ref, 22, 0xFFFFFF, 2, 448, c.label);
    Text(*ref, 22, 0xFFFFFF, 384, 448, "Speed: 7");
    Sprite(*ref, imgResetButton, 511, 447, c.hoverReset);
    Sprite(*ref, imgTitleButton, 575, 447, c.hoverTitle);
    Pointer(*ref);
    EXPECT_EQ(FirstDifference(Picture(), *ref, 0, 0, 640, 480), "") << c.label;
  }
}

TEST_F(PlayPicture, FailureBannerInRandomColoursGrowsToEighty) {
  const std::string hint = "Push [Reset] or [Title] !!";
  // The rows fit a growth of lag div 10 up to 80: 25 ms adds 2 to 40, 9 ms adds nothing to 79, and
  // 40 ms takes 78 to 80 rather than 82.
  struct Case { int32_t size; int lag; int32_t grown; } cases[] = {{0, 16, 1}, {40, 25, 42}, {79, 9, 79}, {78, 40, 80}};
  for (const auto& c : cases) {
    Play(StageWith({{0, '1'}}), 3);
    State().Play.Outcome = ocFailed;
    State().Play.BurstX = 64;
    State().Play.BurstY = 32;
    State().Play.BannerSize = c.size;
    TRandom twin = form_->Game.Rng;
    Frame(c.lag);
    // The board holds a single plain tile, which takes no random numbers, so the banner's two
    // colours are the frame's first draws, in this order.
    const int32_t color = twin.Next(0xFFFFFF);
    const int32_t red = twin.Next(255);
    auto ref = Reference();
    DrawBoardCells(*this, *ref, State().Play.Board, 0, nullptr);
    Sprite(*ref, imgBurst, 64, 32, 0);
    Text(*ref, 22, 0xFFFFFF, 2, 448, "STAGE: 3");
    Text(*ref, 22, 0xFFFFFF, 384, 448, "Speed: 2");
    // The headline is drawn at the size held before the frame; the grown size shows from the next
    // frame on.
    Text(*ref, c.size, color, Centred(c.size, "ZOBO OVER"), 100, "ZOBO OVER");
    Text(*ref, 20, color, Centred(20, hint), 320, hint);
    Text(*ref, 20, red, Centred(20, hint) - 1, 319, hint);
    Sprite(*ref, imgResetButton, 511, 447, 0);
    Sprite(*ref, imgTitleButton, 575, 447, 0);
    Pointer(*ref);
    EXPECT_EQ(FirstDifference(Picture(), *ref, 0, 0, 640, 480), "") << "size " << c.size;
    EXPECT_EQ(State().Play.BannerSize, c.grown) << "size " << c.size;
  }
}

TEST_F(PlayPicture, ClearBannerAndTheNextArrow) {
  // A lit arrow shakes at random, so it is tried three times while the generator runs on.
  for (int32_t hover : {0, 1, 1, 1}) {
    Play(StageWith({{0, '1'}}), 9);
    State().Play.Outcome = ocCleared;
    State().HoverNext = hover;
    State().Play.BannerSize = 30;
    TRandom twin = form_->Game.Rng;
    Frame();
    // Only a lit arrow takes a number, and takes it before the colour. Draws 0, 1 and 2 put it at
    // x = 290, 288 and 286.
    const int x = hover ? 288 + 2 * (1 - twin.Next(3)) : 288;
    const int32_t color = twin.Next(0xFFFFFF);
    const std::string praise = "Very good! You are cleard stage 9.";
    auto ref = Reference();
    DrawBoardCells(*this, *ref, State().Play.Board, 0, nullptr);
    Sprite(*ref, imgRIGHT, x, 350, hover);
    Text(*ref, 22, 0xFFFFFF, 2, 448, "STAGE: 9");
    Text(*ref, 22, 0xFFFFFF, 384, 448, "Speed: 2");
    Text(*ref, 30, color, Centred(30, "<CLEAR!!>"), 100, "<CLEAR!!>");
    Text(*ref, 20, color, Centred(20, praise), 300, praise);
    Sprite(*ref, imgResetButton, 511, 447, 0);
    Sprite(*ref, imgTitleButton, 575, 447, 0);
    Pointer(*ref);
    EXPECT_EQ(FirstDifference(Picture(), *ref, 0, 0, 640, 480), "") << "hover " << hover << " x " << x;
    EXPECT_EQ(State().Play.BannerSize, 31);
  }
}

TEST_F(PlayPicture, DebugOverlayEndsThePlayText) {
  Play(StageWith({{0, '1'}}), 5);
  Frame();
  // A separate copy, because the next frame draws over the picture. One plain tile neither moves
  // nor trembles, so two frames can differ only through the overlay.
  TDirectDrawSurface without(ScreenWidth, ScreenHeight);
  without.CopyFrom(Picture());
  State().DebugOverlay = true;
  Frame();
  // Red text on a white box at the top left, over the ring; nothing else changes.
  int newRed = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 200; ++x)
      newRed += Picture().At(x, y) == 0xFF0000u && without.At(x, y) != 0xFF0000u;
  EXPECT_GT(newRed, 0);
  EXPECT_EQ(Picture().At(1, 1), 0xFFFFFFu);
  EXPECT_EQ(FirstDifference(Picture(), without, 0, 32, 640, 480), "");
}

TEST_F(PlayPicture, UnderAnOpenBoxTheFrameLeavesOutTheGamesPointer) {
  // A box far from the pointer: the frames beneath it show the board without
  // the game's frozen pointer; closed, the pointer is drawn again.
  Play(StageWith({{0, '1'}}), 5);
  State().MouseX = 100;
  State().MouseY = 200;
  auto withPointer = Reference();
  auto without = Reference();
  Frame();
  withPointer->CopyFrom(Picture());
  // The overlay paints a single marker pixel, which later proves that it ran over the frame.
  TBoxLoop::PushOverlay(*app_, [](TDirectDrawSurface& s) { s.At(600, 10) = 0x123456; });
  Frame();
  without->CopyFrom(Picture());
  TBoxLoop::PopOverlay(*app_);
  EXPECT_EQ(without->At(600, 10), 0x123456u);
  // Makes sure the first picture really had a pointer here; without it the next comparison would
  // prove nothing.
  EXPECT_NE(FirstDifference(*withPointer, *without, 100, 200, 112, 224), "") << "the pointer was drawn";
  auto ref = Reference();
  ref->CopyFrom(*withPointer);
  // Blackens the pointer's 12 by 24 pixels to get what the board alone should show there.
  for (int y = 200; y < 224; ++y)
    for (int x = 100; x < 112; ++x) ref->At(x, y) = 0;  // black board beneath
  EXPECT_EQ(FirstDifference(*without, *ref, 100, 200, 112, 224), "");
  Frame();
  EXPECT_EQ(FirstDifference(Picture(), *withPointer, 0, 0, 640, 480), "");
}

}  // namespace
