/*
 * Each test fills a TGameState by hand, runs StartStage on it and checks which fields are reset,
 * raised or kept. FillStageTable has to run before a built-in stage is started, while stage 0
 * takes its board from EditStage instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/rules/stage_table.h"
#include "tests/unit/rules/stage_fixture.h"

namespace {

TEST(StartStage, ResetsPlayStateAndBuildsTheBoard) {
  TGameState gs;
  FillStageTable(gs);
  gs.Stage = 1;
  gs.StageReached = 7;
  gs.Speed = 4;
  gs.Outcome = ocFailed;
  gs.BannerSize = 55;
  gs.TargetsLeft = -3;
  gs.Clock = 99;
  gs.AnimTick = 13;
  gs.HoverReset = 1;
  // Leftover drops and dissolve counts are planted so that the zeros checked later can only come
  // from StartStage.
  for (int slot = 1; slot <= 4; ++slot) gs.DropDir[slot] = slot;
  gs.DissolveTick[12][2] = 40;
  gs.DissolveTick[18][12] = 7;
  gs.Scene = scStageStart;
  StartStage(gs);
  // PendingSound holds the sound's number plus one, which leaves 0 free to mean that nothing is
  // queued.
  EXPECT_EQ(gs.PendingSound, SndStageStart + 1);
  EXPECT_EQ(gs.Outcome, ocPlaying);
  EXPECT_EQ(gs.BannerSize, 0);
  EXPECT_EQ(gs.Clock, 0);
  EXPECT_EQ(gs.TargetsLeft, 2);  // stage 1 holds (12,2) and (18,12)
  EXPECT_EQ(gs.StageReached, 7);  // never lowered
  EXPECT_EQ(gs.Speed, 4);
  EXPECT_EQ(gs.Scene, scStageIntro);
  for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(gs.DropDir[slot], 0);
  EXPECT_EQ(gs.DissolveTick[12][2], 0);
  EXPECT_EQ(gs.DissolveTick[18][12], 0);
  EXPECT_EQ(gs.Board, BuildBoard(BuiltInStages[1]));
  // Left alone.
  EXPECT_EQ(gs.Stage, 1);
  EXPECT_EQ(gs.AnimTick, 13);
  EXPECT_EQ(gs.HoverReset, 1);
}

TEST(StartStage, RaisesStageReachedButNotForStageZero) {
  struct Case { int stage, reachedBefore, reachedAfter; } cases[] = {
      {8, 7, 8}, {3, 7, 7}, {0, 7, 7}, {50, 49, 50}};
  for (const auto& c : cases) {
    TGameState gs;
    FillStageTable(gs);
    // The case with stage 0 reads this string, so it needs the full 12 rows of 18 cells even
    // though it is empty.
    gs.EditStage = std::string(216, '0');
    gs.Stage = c.stage;
    gs.StageReached = c.reachedBefore;
    StartStage(gs);
    EXPECT_EQ(gs.StageReached, c.reachedAfter) << "stage " << c.stage;
  }
}

TEST(StartStage, LastStageAlwaysStartsAtSpeedNine) {
  TGameState gs;
  FillStageTable(gs);
  gs.Stage = 50;
  gs.Speed = 2;
  StartStage(gs);
  EXPECT_EQ(gs.Speed, 9);
  EXPECT_EQ(gs.TargetsLeft, 18);
  // The first start left 9 here; without a lower value the second check would pass even if a
  // restart ignored the speed.
  gs.Speed = 3;
  StartStage(gs);  // Reset
  EXPECT_EQ(gs.Speed, 9);
}

TEST(StartStage, CountsOnlyTargetsNotDissolvingCells) {
  TGameState gs;
  gs.EditStage = MakeStage({{1, 1, '7'}, {2, 1, '8'}, {18, 12, '7'}, {5, 5, '8'}});
  gs.Stage = 0;
  StartStage(gs);
  EXPECT_EQ(gs.TargetsLeft, 2);
  EXPECT_EQ(Cell(gs, 2, 1), '8');
}

TEST(StartStage, BeyondTheLastStagePlaysTheLastStage) {
  // Only the restart key in the ending gets here; nothing past the table is read.
  TGameState gs;
  FillStageTable(gs);
  gs.Stage = StageCount + 1;
  // Already at the top, so a StageReached raised from the number 51, before it is brought back to
  // 50, would show.
  gs.StageReached = StageCount;
  StartStage(gs);
  EXPECT_EQ(gs.Stage, StageCount);
  EXPECT_EQ(gs.Board, BuildBoard(BuiltInStages[StageCount]));
  EXPECT_EQ(gs.StageReached, StageCount);
  EXPECT_EQ(gs.Scene, scStageIntro);
}

}  // namespace
