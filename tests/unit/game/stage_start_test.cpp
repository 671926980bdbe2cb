/*
 * Checks what StartStage resets, recounts and leaves alone, and the rules around it for reading a
 * stage, counting presses and opening the next stage. The tests fill a TGameState by hand, some
 * with the built-in table through FillStageTable and others with a stage text in EditStage, then
 * call one function and compare fields. For the attempt, GameInPlay gives a started game, SetHint
 * dirties the hint fields and HintClear reads the same fields back.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/attempt.h"
#include "game/rules/stage_table.h"
#include "tests/unit/rules/stage_fixture.h"

namespace {

TEST(StartStage, ResetsPlayStateAndBuildsTheBoard) {
  TGameState gs;
  FillStageTable(gs);
  gs.Stage = 1;
  gs.StageReached = 7;
  gs.Play.Speed = 4;
  gs.Play.Outcome = ocFailed;
  gs.Play.BannerSize = 55;
  // A count that no board can give: StartStage has to count the targets afresh, not adjust the old
  // number.
  gs.Play.TargetsLeft = -3;
  gs.Clock = 99;
  gs.Play.AnimTick = 13;
  gs.HoverReset = 1;
  for (int slot = 1; slot <= 4; ++slot) gs.Play.DropDir[slot] = slot;
  // These are the two cells where stage 1 has its targets, so a leftover tick would carry over
  // into the new board.
  gs.Play.DissolveTick[12][2] = 40;
  gs.Play.DissolveTick[18][12] = 7;
  gs.Scene = scStageStart;
  StartStage(gs);
  EXPECT_EQ(gs.Play.PendingSound, SndStageStart + 1);
  EXPECT_EQ(gs.Play.Outcome, ocPlaying);
  EXPECT_EQ(gs.Play.BannerSize, 0);
  EXPECT_EQ(gs.Clock, 0);
  EXPECT_EQ(gs.Play.TargetsLeft, 2);  // stage 1 holds (12,2) and (18,12)
  EXPECT_EQ(gs.StageReached, 7);  // never lowered
  EXPECT_EQ(gs.Play.Speed, 4);
  EXPECT_EQ(gs.Scene, scStageIntro);
  for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(gs.Play.DropDir[slot], 0);
  EXPECT_EQ(gs.Play.DissolveTick[12][2], 0);
  EXPECT_EQ(gs.Play.DissolveTick[18][12], 0);
  EXPECT_EQ(gs.Play.Board, BuildBoard(BuiltInStages[1]));
  // Left alone.
  EXPECT_EQ(gs.Stage, 1);
  EXPECT_EQ(gs.Play.AnimTick, 13);
  EXPECT_EQ(gs.HoverReset, 1);
}

// StageReached follows the higher number: stage 8 lifts 7 to 8, while replaying stage 3 leaves 7.
TEST(StartStage, RaisesStageReachedButNotForStageZero) {
  struct Case { int stage, reachedBefore, reachedAfter; } cases[] = {
      {8, 7, 8}, {3, 7, 7}, {0, 7, 7}, {50, 49, 50}};
  for (const auto& c : cases) {
    TGameState gs;
    FillStageTable(gs);
    // Stage 0 is read from EditStage, which needs 216 characters, one for each cell of 18 columns
    // by 12 rows.
    gs.EditStage = std::string(216, '0');
    gs.Stage = c.stage;
    gs.StageReached = c.reachedBefore;
    StartStage(gs);
    EXPECT_EQ(gs.StageReached, c.reachedAfter) << "stage " << c.stage;
  }
}

TEST(StartStage, TheLastStageAlwaysStartsAtSpeedNine) {
  TGameState gs;
  FillStageTable(gs);
  gs.Stage = 50;
  gs.Play.Speed = 2;
  StartStage(gs);
  EXPECT_EQ(gs.Play.Speed, 9);
  EXPECT_EQ(gs.Play.TargetsLeft, 18);
  // A speed changed during play does not survive a restart of this stage, unlike stage 1 above,
  // which keeps its 4.
  gs.Play.Speed = 3;
  StartStage(gs);  // Reset
  EXPECT_EQ(gs.Play.Speed, 9);
}

TEST(StartStage, CountsOnlyTargetsNotDissolvingCells) {
  TGameState gs;
  // The '7' cells at (1,1) and (18,12) are counted, which gives 2; they sit in opposite corners,
  // so a count that misses an edge fails. The '8' cells stay on the board but add nothing.
  gs.EditStage = MakeStage({{1, 1, '7'}, {2, 1, '8'}, {18, 12, '7'}, {5, 5, '8'}});
  gs.Stage = 0;
  StartStage(gs);
  EXPECT_EQ(gs.Play.TargetsLeft, 2);
  EXPECT_EQ(Cell(gs.Play, 2, 1), '8');
}

TEST(StartStage, BeyondTheLastStagePlaysTheLastStage) {
  // Only the restart key in the ending gets here; nothing past the table is read.
  TGameState gs;
  FillStageTable(gs);
  // Stage 51 is written back as 50, so code that later uses Stage as a table index stays in range.
  gs.Stage = StageCount + 1;
  gs.StageReached = StageCount;
  StartStage(gs);
  EXPECT_EQ(gs.Stage, StageCount);
  EXPECT_EQ(gs.Play.Board, BuildBoard(BuiltInStages[StageCount]));
  EXPECT_EQ(gs.StageReached, StageCount);
  EXPECT_EQ(gs.Scene, scStageIntro);
}

// Stages 1 to 50 come from the table; zero and negative numbers fall back to EditStage.
TEST(StageString, LooksUpTableOrEditStage) {
  TGameState gs;
  FillStageTable(gs);
  gs.EditStage = std::string(216, '7');
  for (int stage = 1; stage <= StageCount; ++stage)
    EXPECT_EQ(StageString(gs, stage), BuiltInStages[stage]) << stage;
  EXPECT_EQ(StageString(gs, 0), gs.EditStage);
  EXPECT_EQ(StageString(gs, -3), gs.EditStage);
}

// --- The attempt ---

void SetHint(TGameState& gs) {
  // Gives each field that HintClear tests a value it rejects. A new hint field has to be added to
  // both, or the tests will not notice when it is left behind.
  gs.HintCol = 4;
  gs.HintRow = 5;
  gs.HintClock = 300;
  gs.HintSearching = true;
  gs.HintDeadEnd = true;
  gs.HintGaveUp = true;
}

bool HintClear(const TGameState& gs) {
  return gs.HintCol == 0 && gs.HintRow == 0 && gs.HintClock == 0 && !gs.HintSearching && !gs.HintDeadEnd &&
         !gs.HintGaveUp;
}

// StartStage ends in scStageIntro, so the scene is moved on to scPlay by hand. Stage is not set:
// the helper relies on a fresh TGameState playing EditStage.
TGameState GameInPlay(const std::string& stage) {
  TGameState gs;
  gs.EditStage = stage;
  StartStage(gs);
  gs.Scene = scPlay;
  return gs;
}

TEST(LaunchPress, APressThatLaunchesCountsAndTakesTheHintAway) {
  for (const bool onArrow : {true, false}) {
    SCOPED_TRACE(onArrow ? "on the arrow" : "beside it");
    TGameState gs = GameInPlay(MakeStage({{2, 2, '3'}, {6, 2, '7'}}));
    SetHint(gs);
    // Cells are 32 pixels wide, and 16 aims at the middle: x = 80 hits the arrow in column 2, x =
    // 112 the cell beside it. A press that launches nothing must leave both the count and the hint
    // as they were.
    EXPECT_EQ(LaunchPress(gs, (onArrow ? 2 : 3) * 32 + 16, 2 * 32 + 16), onArrow);
    EXPECT_EQ(gs.PressHistory.Presses, onArrow ? 1 : 0);
    EXPECT_EQ(HintClear(gs), onArrow);
  }
}

TEST(StartStage, ForgetsTheAttemptButKeepsRecordsAndTheAssistLine) {
  TGameState gs = GameInPlay(MakeStage({{2, 2, '3'}, {6, 2, '7'}}));
  // A real press fills the history first; without it, the checks for an empty history would pass
  // even if StartStage cleared nothing.
  ASSERT_TRUE(LaunchPress(gs, 2 * 32 + 16, 2 * 32 + 16));
  SetHint(gs);
  gs.NewRecord = true;
  gs.Watching = true;
  gs.WatchPresses.push_back({3, 3});
  gs.StageRecord[7] = 12;
  gs.AssistLine = true;
  StartStage(gs);
  EXPECT_TRUE(gs.PressHistory.Steps.empty());
  EXPECT_EQ(gs.PressHistory.Presses, 0);
  EXPECT_TRUE(HintClear(gs));
  EXPECT_FALSE(gs.NewRecord);
  EXPECT_FALSE(gs.Watching);
  EXPECT_TRUE(gs.WatchPresses.empty());
  EXPECT_EQ(gs.StageRecord[7], 12);
  EXPECT_TRUE(gs.AssistLine);
}

// The next stage opens in the frame the stage is cleared, not when it starts.
TEST(OpenNextStage, ClearingAStageOpensTheNextAtOnce) {
  // Clearing stage 8 with 8 reached gives 9. Stage 50 has no successor and stays at 50, replaying
  // stage 3 does not lower 20, and clearing stage 0 leaves 4.
  struct Case {
    int32_t stage, reached, expected;
  } cases[] = {
      {1, 1, 2}, {8, 8, 9}, {49, 49, 50}, {50, 50, 50}, {3, 20, 20}, {0, 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + " reached " + std::to_string(c.reached));
    TGameState gs;
    gs.Stage = c.stage;
    gs.StageReached = c.reached;
    OpenNextStage(gs);
    EXPECT_EQ(gs.StageReached, c.expected);
  }
}

}  // namespace
