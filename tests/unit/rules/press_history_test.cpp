// Presses of an attempt: counting, undo steps, and what a stage start and a
// clear do with them.
#include "game/rules/press_history.h"

#include <gtest/gtest.h>

#include <string>

#include "game/rules/solver/press.h"
#include "tests/unit/rules/stage_fixture.h"

namespace {

// What undo gives back: the play fields, plus the banner and the count. The
// animation counter runs on and a queued sound stays queued.
std::string UndoDifference(const TGameState& expected, TGameState actual) {
  actual.AnimTick = expected.AnimTick;
  actual.PendingSound = expected.PendingSound;
  if (actual.BannerSize != expected.BannerSize) return "BannerSize";
  if (actual.Presses != expected.Presses) return "Presses";
  return PlayStateDifference(expected, actual);
}

void PressAt(TGameState& gs, int col, int row) {
  gs.MouseX = col * 32 + 16;
  gs.MouseY = row * 32 + 16;
}

void SetHint(TGameState& gs) {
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

TEST(LaunchPress, OnlyAPressThatLaunchesCountsAndClearsTheHint) {
  struct Case {
    const char* name;
    int col, row;
    int busySlots;
    int32_t outcome;
    bool launches;
  } cases[] = {
      {"an arrow", 3, 4, 0, ocPlaying, true},
      {"an arrow, three slots busy", 3, 4, 3, ocPlaying, true},
      {"an arrow, all four slots busy", 3, 4, 4, ocPlaying, false},
      {"an empty cell", 7, 7, 0, ocPlaying, false},
      {"a tree", 5, 5, 0, ocPlaying, false},
      {"a target", 9, 4, 0, ocPlaying, false},
      {"the status strip", 3, 14, 0, ocPlaying, false},
      {"an arrow after a failure", 3, 4, 0, ocFailed, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameState gs = PlayingState(MakeStage({{3, 4, '3'}, {5, 5, '1'}, {9, 4, '7'}}));
    for (int slot = 1; slot <= c.busySlots; ++slot) PlaceDrop(gs, slot, 2, 2 + slot, 2);
    gs.Outcome = c.outcome;
    gs.Presses = 6;
    SetHint(gs);
    PressAt(gs, c.col, c.row);
    const TGameState before = gs;
    EXPECT_EQ(LaunchPress(gs), c.launches);
    EXPECT_EQ(gs.Presses, c.launches ? 7 : 6);
    EXPECT_EQ(gs.UndoSteps.size(), c.launches ? 1u : 0u);
    EXPECT_EQ(HintClear(gs), c.launches);
    if (!c.launches) continue;
    EXPECT_TRUE(UndoPress(gs));
    EXPECT_EQ(UndoDifference(before, gs), "");
  }
}

// Every play situation of the rules' tests: one more press on its first
// arrow, its frames played, then undo gives back the moment before the press
// exactly. Where no press can launch (all four slots busy, no arrow) there
// is no step to take back.
TEST(UndoPress, GivesBackThePlayStateJustBeforeThePress) {
  for (auto situation : PlaySituations()) {
    SCOPED_TRACE(situation.Name);
    TGameState& gs = situation.State;
    std::vector<TCell> arrows;
    for (const TCell& cell : ArrowCells(gs.Board))
      if (InsideStage(cell.Col, cell.Row)) arrows.push_back(cell);
    bool slotFree = false;
    for (int slot = 1; slot <= 4; ++slot) slotFree = slotFree || gs.DropDir[slot] == 0;
    const TCell at = arrows.empty() ? TCell{9, 9} : arrows.front();
    PressAt(gs, at.Col, at.Row);
    const TGameState before = gs;
    const bool launched = LaunchPress(gs);
    EXPECT_EQ(launched, !arrows.empty() && slotFree && gs.Outcome == ocPlaying);
    if (!launched) {
      EXPECT_TRUE(gs.UndoSteps.empty());
      EXPECT_FALSE(UndoPress(gs));
      continue;
    }
    for (int frame = 0; frame < situation.Frames; ++frame) PlayFrameRules(gs);
    if (gs.Outcome == ocCleared) {
      EXPECT_FALSE(UndoPress(gs));
      continue;
    }
    ASSERT_TRUE(UndoPress(gs));
    EXPECT_EQ(UndoDifference(before, gs), "");
    EXPECT_TRUE(gs.UndoSteps.empty());
  }
}

TEST(UndoPress, StepsBackToTheStartOfTheAttemptOneAtATime) {
  TGameState gs = BuiltInPlayingState(1, 9);
  const TGameState start = gs;
  // The solution's two presses and a failing one, each played out in part.
  const TCell presses[] = {{18, 2}, {1, 12}, {1, 5}};
  std::vector<TGameState> before;
  for (const TCell& cell : presses) {
    PressAt(gs, cell.Col, cell.Row);
    before.push_back(gs);
    ASSERT_TRUE(LaunchPress(gs));
    for (int frame = 0; frame < 40; ++frame) PlayFrameRules(gs);
  }
  EXPECT_EQ(gs.Presses, 3);
  for (size_t i = before.size(); i-- > 0;) {
    SCOPED_TRACE("undo to press " + std::to_string(i + 1));
    ASSERT_TRUE(UndoPress(gs));
    EXPECT_EQ(UndoDifference(before[i], gs), "");
  }
  EXPECT_EQ(UndoDifference(start, gs), "");
  EXPECT_FALSE(UndoPress(gs));
  EXPECT_EQ(gs.Presses, 0);
}

TEST(UndoPress, RefusedOnceClearedAndWithNothingToTakeBack) {
  TGameState gs = PlayingState(MakeStage({{2, 2, '3'}, {6, 2, '7'}}), 9);
  SetHint(gs);
  EXPECT_FALSE(UndoPress(gs));
  EXPECT_FALSE(HintClear(gs));  // a refused undo changes nothing
  PressAt(gs, 2, 2);
  ASSERT_TRUE(LaunchPress(gs));
  while (gs.Outcome == ocPlaying) PlayFrameRules(gs);
  ASSERT_EQ(gs.Outcome, ocCleared);
  const TGameState cleared = gs;
  EXPECT_FALSE(UndoPress(gs));
  EXPECT_EQ(PlayStateDifference(cleared, gs), "");
  EXPECT_EQ(gs.UndoSteps.size(), 1u);
}

TEST(StartStage, ForgetsTheAttemptButKeepsRecordsAndTheAssistLine) {
  TGameState gs = PlayingState(MakeStage({{2, 2, '3'}, {6, 2, '7'}}));
  PressAt(gs, 2, 2);
  ASSERT_TRUE(LaunchPress(gs));
  SetHint(gs);
  gs.NewRecord = true;
  gs.StageRecord[7] = 12;
  gs.AssistLine = true;
  StartStage(gs);
  EXPECT_TRUE(gs.UndoSteps.empty());
  EXPECT_EQ(gs.Presses, 0);
  EXPECT_TRUE(HintClear(gs));
  EXPECT_FALSE(gs.NewRecord);
  EXPECT_EQ(gs.StageRecord[7], 12);
  EXPECT_TRUE(gs.AssistLine);
}

}  // namespace
