// Hover flags and presses of the play screen.
#include <string>

#include "play_fixture.h"

namespace {

using PlayButtons = PlayFixture;

TEST_F(PlayButtons, OnlyAFlagThatLightsQueuesTheHoverSound) {
  // An empty board of 216 inner cells. Stage 0 lets EDIT light and the cleared outcome lets the
  // next arrow light, so all four buttons can react.
  Play(std::string(216, '0'), 0);
  State().Play.Outcome = ocCleared;
  // The flags carry over from step to step: Reset lights, stays lit in silence, gives way to
  // Title, everything goes dark at 100,100, then the next arrow and EDIT light in turn.
  struct Step { int x, y, sound; } steps[] = {
      {520, 460, SndHover + 1}, {530, 470, 0}, {600, 460, SndHover + 1}, {100, 100, 0},
      {300, 360, SndHover + 1}, {200, 460, SndHover + 1}, {210, 470, 0}};
  for (const auto& s : steps) {
    // A queued sound would otherwise remain and hide that a silent step queued nothing.
    State().Play.PendingSound = 0;
    form_->Game.PlayHover(s.x, s.y);
    EXPECT_EQ(State().Play.PendingSound, s.sound) << s.x << "," << s.y;
  }
}

TEST_F(PlayButtons, NextAndEditNeedTheirConditions) {
  // Not cleared: the next arrow stays dark; a built-in stage: EDIT stays dark.
  Play(std::string(216, '0'), 4);
  form_->Game.PlayHover(300, 360);
  EXPECT_EQ(State().HoverNext, 0);
  form_->Game.PlayHover(200, 460);
  EXPECT_EQ(State().HoverPlayEdit, 0);
  EXPECT_EQ(State().Play.PendingSound, 0);
}

TEST_F(PlayButtons, InTheEditorTheNextArrowIsDarkAndEditIsLeftAlone) {
  State().Scene = scEditor;
  State().Stage = 0;
  State().Play.Outcome = ocCleared;
  // Both flags start lit, so the test can tell a flag that is switched off from one that is not
  // touched.
  State().HoverNext = 1;
  State().HoverPlayEdit = 1;
  form_->Game.PlayHover(300, 360);
  EXPECT_EQ(State().HoverNext, 0);
  EXPECT_EQ(State().HoverPlayEdit, 1);
  EXPECT_EQ(State().Play.PendingSound, 0);
  form_->Game.PlayHover(520, 460);
  EXPECT_EQ(State().HoverReset, 1);
  EXPECT_EQ(State().Play.PendingSound, SndHover + 1);
}

TEST_F(PlayButtons, PressesActOnTheFlags) {
  // The next arrow leads to stage + 1, except that stage 0 goes back to the editor and stage 50
  // goes to the ending as 51, the one row that sets the clock to 0. The last row lights nothing on
  // an empty board, so the press must change nothing and stay silent.
  struct Case {
    int32_t stage;
    int32_t reset, next, edit;
    int32_t sceneAfter, stageAfter, clockAfter;
  } cases[] = {
      {5, 1, 0, 0, scStageStart, 5, 42},
      {7, 0, 1, 0, scStageStart, 8, 42},
      {0, 0, 1, 0, scEditor, 0, 42},
      {50, 0, 1, 0, scEndingBanner, 51, 0},
      {0, 0, 0, 1, scEditor, 0, 42},
      {3, 0, 0, 0, scPlay, 3, 42},
  };
  for (const auto& c : cases) {
    Play(std::string(216, '0'), c.stage);
    State().Play.Outcome = ocCleared;
    State().HoverReset = c.reset;
    State().HoverTitle = 0;
    State().HoverNext = c.next;
    State().HoverPlayEdit = c.edit;
    State().Clock = 42;
    form_->Game.PlayPress(mbLeft);
    const bool acted = c.reset || c.next || c.edit;
    EXPECT_EQ(State().Scene, c.sceneAfter) << "stage " << c.stage;
    EXPECT_EQ(State().Stage, c.stageAfter) << "stage " << c.stage;
    EXPECT_EQ(State().Clock, c.clockAfter) << "stage " << c.stage;
    EXPECT_EQ(State().Play.PendingSound, acted ? SndClick + 1 : 0) << "stage " << c.stage;
  }
}

TEST_F(PlayButtons, PressLaunchesFromTheArrowUnderThePointer) {
  // Digit 0 of the string is board cell (1,1), pixels 32 to 63 both ways, so y = 63 tests its last
  // row. The digit '4' gives direction 3, and the drop starts at the cell's corner rather than at
  // the pointer.
  std::string stage(216, '0');
  stage[0] = '4';
  Play(stage, 2);
  State().MouseX = 40;
  State().MouseY = 63;
  form_->Game.PlayPress(mbLeft);
  EXPECT_EQ(State().Play.DropDir[1], 3);
  EXPECT_EQ(State().Play.DropX[1], 32);
  EXPECT_EQ(State().Play.DropY[1], 32);
  EXPECT_EQ(State().Play.PendingSound, SndPop + 1);
  EXPECT_EQ(State().Scene, scPlay);
}

}  // namespace
