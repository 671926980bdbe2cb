#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/rules/stage_solutions.h"
#include "game/rules/solver/stage_search.h"
#include "game/rules/stage_table.h"
#include "tests/unit/rules/stage_fixture.h"

namespace {

// Frames until every drop has stopped and every hit target has dissolved,
// or the outcome is decided.
void PlayUntilSettled(TPlayState& gs) {
  for (int frame = 0; frame < 100000; ++frame) {
    if (gs.Outcome != ocPlaying) return;
    if (Settled(gs)) return;
    PlayFrameRules(gs);
  }
  FAIL() << "play never settled";
}

// Each stored solution, played as a player would: the built-in stage
// started as in the game (at its own start speed), each press on the middle
// of its cell once everything has settled. Only the last press may clear.
TEST(StoredSolutions, ClearEveryBuiltInStage) {
  for (int stage = 1; stage <= StageCount; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    const std::vector<TCell> presses = ParseCells(StageSolutions[stage].Cells);
    ASSERT_EQ(int(presses.size()), StageSolutions[stage].Presses);
    ASSERT_GE(StageSolutions[stage].Presses, 1);
    // The last stage starts at the top speed, the others at the title's.
    TPlayState gs = BuiltInPlayingState(stage, stage == StageCount ? 9 : 2);
    for (size_t i = 0; i < presses.size(); ++i) {
      ASSERT_EQ(gs.Outcome, ocPlaying) << "before press " << i + 1;
      PressCell(gs, presses[i].Col, presses[i].Row);
      ASSERT_TRUE(AnyDropLive(gs)) << "press " << i + 1 << " found no arrow";
      PlayUntilSettled(gs);
    }
    EXPECT_EQ(gs.Outcome, ocCleared);
    EXPECT_EQ(gs.TargetsLeft, 0);
  }
}

// The solver, run again within a bound, still finds the stored number of
// presses: a change to a stage or to the rules that alters it shows here.
TEST(StoredSolutions, StillTheFewestPresses) {
  TSearchLimits limits;
  limits.MaxBoards = 200000;
  for (int stage = 1; stage <= StageCount; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    const TSearchResult r = SolveStageString(BuiltInStages[stage], limits);
    ASSERT_EQ(r.Verdict, TSearchVerdict::Solved);
    EXPECT_EQ(r.Presses, StageSolutions[stage].Presses);
    EXPECT_EQ(r.MultiHitPresses, 0);
  }
}

// Fewest presses rise through the game: no stage asks fewer than half of
// the most any earlier stage asked, and the last asks the most.
TEST(StoredSolutions, PressesRiseThroughTheGame) {
  int most = 0;
  for (int stage = 1; stage <= StageCount; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    EXPECT_GE(StageSolutions[stage].Presses * 2, most);
    most = std::max(most, StageSolutions[stage].Presses);
  }
  EXPECT_EQ(StageSolutions[StageCount].Presses, most);
}

}  // namespace
