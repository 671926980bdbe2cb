// Presses of an attempt: counting, undo steps, and what a clear does with
// them.
#include "game/rules/press_history.h"

#include <gtest/gtest.h>

#include <string>

#include "game/rules/solver/press.h"
#include "tests/unit/rules/stage_fixture.h"

namespace {

// A press on the middle of board cell (col, row), counted.
bool Press(TPressHistory& history, TPlayState& play, int col, int row) {
  return history.Launch(play, col * 32 + 16, row * 32 + 16);
}

// What undo gives back: the play fields and the banner. The animation
// counter runs on, a queued sound stays queued and the speed stays chosen.
std::string UndoDifference(const TPlayState& expected, TPlayState actual) {
  actual.AnimTick = expected.AnimTick;
  actual.PendingSound = expected.PendingSound;
  if (actual.BannerSize != expected.BannerSize) return "BannerSize";
  if (actual.Speed != expected.Speed) return "Speed";
  return PlayStateDifference(expected, actual);
}

TEST(LaunchPress, OnlyAPressThatLaunchesCounts) {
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
    TPlayState gs = PlayingState(MakeStage({{3, 4, '3'}, {5, 5, '1'}, {9, 4, '7'}}));
    for (int slot = 1; slot <= c.busySlots; ++slot) PlaceDrop(gs, slot, 2, 2 + slot, 2);
    gs.Outcome = c.outcome;
    TPressHistory history;
    history.Presses = 6;
    const TPlayState before = gs;
    EXPECT_EQ(Press(history, gs, c.col, c.row), c.launches);
    EXPECT_EQ(history.Presses, c.launches ? 7 : 6);
    EXPECT_EQ(history.Steps.size(), c.launches ? 1u : 0u);
    if (!c.launches) continue;
    EXPECT_TRUE(history.Undo(gs));
    EXPECT_EQ(UndoDifference(before, gs), "");
    EXPECT_EQ(history.Presses, 6);
  }
}

// Every play situation of the rules' tests: one more press on its first
// arrow, its frames played, then undo gives back the moment before the press
// exactly. Where no press can launch (all four slots busy, no arrow) there
// is no step to take back.
TEST(UndoPress, GivesBackThePlayStateJustBeforeThePress) {
  for (auto situation : PlaySituations()) {
    SCOPED_TRACE(situation.Name);
    TPlayState& gs = situation.State;
    std::vector<TCell> arrows;
    for (const TCell& cell : ArrowCells(gs.Board))
      if (InsideStage(cell.Col, cell.Row)) arrows.push_back(cell);
    bool slotFree = false;
    for (int slot = 1; slot <= 4; ++slot) slotFree = slotFree || gs.DropDir[slot] == 0;
    const TCell at = arrows.empty() ? TCell{9, 9} : arrows.front();
    const TPlayState before = gs;
    TPressHistory history;
    const bool launched = Press(history, gs, at.Col, at.Row);
    EXPECT_EQ(launched, !arrows.empty() && slotFree && gs.Outcome == ocPlaying);
    if (!launched) {
      EXPECT_TRUE(history.Steps.empty());
      EXPECT_FALSE(history.Undo(gs));
      continue;
    }
    for (int frame = 0; frame < situation.Frames; ++frame) PlayFrameRules(gs);
    if (gs.Outcome == ocCleared) {
      EXPECT_FALSE(history.Undo(gs));
      continue;
    }
    gs.Speed += 1;  // chosen after the press: kept
    ASSERT_TRUE(history.Undo(gs));
    gs.Speed -= 1;
    EXPECT_EQ(UndoDifference(before, gs), "");
    EXPECT_TRUE(history.Steps.empty());
  }
}

TEST(UndoPress, StepsBackToTheStartOfTheAttemptOneAtATime) {
  TPlayState gs = BuiltInPlayingState(1, 9);
  const TPlayState start = gs;
  // The solution's two presses and a failing one, each played out in part.
  const TCell presses[] = {{18, 2}, {1, 12}, {1, 5}};
  std::vector<TPlayState> before;
  TPressHistory history;
  for (const TCell& cell : presses) {
    before.push_back(gs);
    ASSERT_TRUE(Press(history, gs, cell.Col, cell.Row));
    for (int frame = 0; frame < 40; ++frame) PlayFrameRules(gs);
  }
  EXPECT_EQ(history.Presses, 3);
  for (size_t i = before.size(); i-- > 0;) {
    SCOPED_TRACE("undo to press " + std::to_string(i + 1));
    ASSERT_TRUE(history.Undo(gs));
    EXPECT_EQ(UndoDifference(before[i], gs), "");
    EXPECT_EQ(history.Presses, int32_t(i));
  }
  EXPECT_EQ(UndoDifference(start, gs), "");
  EXPECT_FALSE(history.Undo(gs));
  EXPECT_EQ(history.Presses, 0);
}

TEST(UndoPress, RefusedOnceClearedAndWithNothingToTakeBack) {
  TPlayState gs = PlayingState(MakeStage({{2, 2, '3'}, {6, 2, '7'}}), 9);
  TPressHistory history;
  const TPlayState untouched = gs;
  EXPECT_FALSE(history.Undo(gs));
  EXPECT_EQ(PlayStateDifference(untouched, gs), "");
  ASSERT_TRUE(Press(history, gs, 2, 2));
  while (gs.Outcome == ocPlaying) PlayFrameRules(gs);
  ASSERT_EQ(gs.Outcome, ocCleared);
  const TPlayState cleared = gs;
  EXPECT_FALSE(history.Undo(gs));
  EXPECT_EQ(PlayStateDifference(cleared, gs), "");
  EXPECT_EQ(history.Steps.size(), 1u);
}

TEST(PressHistory, ForgetLeavesNothingToTakeBack) {
  TPlayState gs = PlayingState(MakeStage({{2, 2, '3'}, {6, 2, '7'}}));
  TPressHistory history;
  ASSERT_TRUE(Press(history, gs, 2, 2));
  history.Forget();
  EXPECT_EQ(history.Presses, 0);
  EXPECT_TRUE(history.Steps.empty());
  EXPECT_FALSE(history.Undo(gs));
}

}  // namespace
