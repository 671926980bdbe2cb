#include "game/rules/drop_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/rules/stage_table.h"
#include "tests/unit/rules/stage_fixture.h"

namespace {

// --- Launching ---

TEST(LaunchDrop, OnlyArrowsLaunchAndTheDropSnapsToTheCell) {
  struct Case { char digit; int dir; } cases[] = {
      {'0', 0}, {'1', 0}, {'2', 1}, {'3', 2}, {'4', 3}, {'5', 4},
      {'6', 0}, {'7', 0}, {'8', 0}, {'9', 0}};
  for (const auto& c : cases) {
    TPlayState gs = PlayingState(MakeStage({{5, 6, c.digit}}));
    LaunchDrop(gs, 5 * 32 + 31, 6 * 32 + 1);
    SCOPED_TRACE(std::string("digit ") + c.digit);
    EXPECT_EQ(gs.DropDir[1], c.dir);
    if (c.dir == 0) {
      EXPECT_EQ(gs.PendingSound, 0);
      continue;
    }
    EXPECT_EQ(gs.PendingSound, SndPop + 1);
    EXPECT_EQ(gs.DropX[1], 160);
    EXPECT_EQ(gs.DropY[1], 192);
    EXPECT_EQ(Cell(gs, 5, 6), c.digit);  // the arrow stays
  }
}

TEST(LaunchDrop, NothingInTheStatusStripOrAfterTheOutcome) {
  TPlayState gs = PlayingState(MakeStage({{5, 12, '3'}}));
  gs.Board[size_t(BoardIndex(5, 13))] = '3';  // an arrow in the ring, above the strip
  LaunchDrop(gs, 5 * 32 + 4, 460);
  EXPECT_EQ(gs.DropDir[1], 0);
  EXPECT_EQ(gs.PendingSound, 0);
  for (int outcome : {ocFailed, ocCleared}) {
    gs.Outcome = outcome;
    PressCell(gs, 5, 12);
    EXPECT_EQ(gs.DropDir[1], 0);
    EXPECT_EQ(gs.PendingSound, 0);
  }
}

TEST(LaunchDrop, FillsTheLowestFreeSlotAndTheFifthIsSilent) {
  TPlayState gs = PlayingState(MakeStage({{1, 1, '3'}, {1, 3, '4'}}));
  PressCell(gs, 1, 1);
  PressCell(gs, 1, 3);
  PressCell(gs, 1, 1);
  gs.DropDir[2] = 0;  // slot 2 ended
  PressCell(gs, 1, 1);
  EXPECT_EQ(gs.DropDir[1], 2);
  EXPECT_EQ(gs.DropDir[2], 2);
  EXPECT_EQ(gs.DropDir[3], 2);
  EXPECT_EQ(gs.DropDir[4], 0);
  PressCell(gs, 1, 3);
  EXPECT_EQ(gs.DropDir[4], 3);
  EXPECT_EQ(gs.PendingSound, SndPop + 1);
  PressCell(gs, 1, 3);  // all four busy
  EXPECT_EQ(gs.PendingSound, 0);
  EXPECT_EQ(gs.DropDir[1], 2);
  EXPECT_EQ(gs.DropY[4], 96);
}

// --- Moving and the collision table ---

TEST(StepDrops, MovesBySpeedInItsDirection) {
  struct Case { int dir, dx, dy; } cases[] = {{1, 0, -3}, {2, 3, 0}, {3, 0, 3}, {4, -3, 0}};
  for (const auto& c : cases) {
    TPlayState gs = PlayingState(std::string(216, '0'), 3);
    PlaceDrop(gs, 1, 9, 6, c.dir);
    StepDrops(gs, nullptr);
    EXPECT_EQ(gs.DropX[1], 9 * 32 + c.dx) << c.dir;
    EXPECT_EQ(gs.DropY[1], 6 * 32 + c.dy) << c.dir;
    EXPECT_EQ(gs.DropDir[1], c.dir);
  }
}

TEST(StepDrops, ReachedCellIsTheOneAheadFromTheFirstPixel) {
  // For each direction, a block right next to the drop's cell stops it in the first frame.
  struct Case { int dir, col, row; } cases[] = {{1, 9, 5}, {2, 10, 6}, {3, 9, 7}, {4, 8, 6}};
  for (const auto& c : cases) {
    TPlayState gs = PlayingState(MakeStage({{c.col, c.row, '1'}}), 1);
    PlaceDrop(gs, 1, 9, 6, c.dir);
    StepDrops(gs, nullptr);
    EXPECT_EQ(gs.DropDir[1], 0) << c.dir;
  }
}

TEST(StepDrops, CollisionTable) {
  // A drop heading right from (5,5) with the digit at (6,5).
  struct Case {
    char digit;
    int dirAfter;
    char cellAfter;
    int outcome;
    int sound;
  } cases[] = {
      {'0', 2, '0', ocPlaying, 0},
      {'8', 2, '8', ocPlaying, 0},
      {'9', 2, '9', ocPlaying, 0},
      {'1', 0, '1', ocPlaying, 0},
      {'x', 0, 'x', ocPlaying, 0},  // no digit: a block
      {'7', 0, '8', ocPlaying, SndHit + 1},
      {'6', 2, '6', ocFailed, SndFail + 1},
      {'2', 2, '0', ocPlaying, SndPop + 1},  // turned right, pushed on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("digit ") + c.digit);
    TPlayState gs = PlayingState(MakeStage({{6, 5, c.digit}}));
    gs.DissolveTick[6][5] = 33;
    gs.TargetsLeft = 5;
    PlaceDrop(gs, 1, 5, 5, 2);
    StepDrops(gs, nullptr);
    EXPECT_EQ(gs.DropDir[1], c.dirAfter);
    EXPECT_EQ(Cell(gs, 6, 5), c.cellAfter);
    EXPECT_EQ(gs.Outcome, c.outcome);
    EXPECT_EQ(gs.PendingSound, c.sound);
    EXPECT_EQ(gs.TargetsLeft, 5);
    if (c.digit == '7') {
      EXPECT_EQ(gs.DissolveTick[6][5], 0);
    }
    if (c.digit == '6') {
      EXPECT_EQ(gs.BurstX, 6 * 32);
      EXPECT_EQ(gs.BurstY, 5 * 32);
      EXPECT_EQ(gs.DropX[1], 5 * 32 + 2);  // stays in its slot this frame
    }
  }
}

TEST(PlayFrameRules, FreesSlotsOnlyAfterTheOutcome) {
  TPlayState gs = PlayingState(MakeStage({{6, 5, '6'}}));
  PlaceDrop(gs, 1, 5, 5, 2);
  PlaceDrop(gs, 2, 1, 10, 2);
  PlayFrameRules(gs);
  EXPECT_EQ(gs.Outcome, ocFailed);
  EXPECT_EQ(gs.DropDir[1], 2);
  EXPECT_EQ(gs.DropDir[2], 2);  // later slots still move in the deciding frame
  EXPECT_EQ(gs.DropX[2], 32 + 2);
  PlayFrameRules(gs);
  EXPECT_EQ(gs.DropDir[1], 0);
  EXPECT_EQ(gs.DropDir[2], 0);
  EXPECT_EQ(gs.DropX[2], 32 + 2);
}

// --- Arrow push ---

TEST(ArrowPush, MovesOnInTheDropsDirectionAndTurnsClockwise) {
  // The drop heads right into each kind of arrow at (6,5); the arrow lands on (7,5).
  struct Case { char arrow, turned; int newDir; } cases[] = {
      {'2', '3', 2}, {'3', '4', 3}, {'4', '5', 4}, {'5', '2', 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("arrow ") + c.arrow);
    TPlayState gs = PlayingState(MakeStage({{6, 5, c.arrow}}));
    PlaceDrop(gs, 1, 5, 5, 2);
    StepDrops(gs, nullptr);
    EXPECT_EQ(Cell(gs, 6, 5), '0');
    EXPECT_EQ(Cell(gs, 7, 5), c.turned);
    EXPECT_EQ(gs.DropDir[1], c.newDir);
    EXPECT_EQ(gs.DropX[1], 7 * 32);
    EXPECT_EQ(gs.DropY[1], 5 * 32);
    EXPECT_EQ(gs.Outcome, ocPlaying);
    EXPECT_EQ(gs.PendingSound, SndPop + 1);
  }
}

TEST(ArrowPush, UsesTheDropsDirectionNotTheArrows) {
  // Drop heading up into a right arrow at (4,8): it goes to (4,7) and turns down.
  TPlayState gs = PlayingState(MakeStage({{4, 8, '3'}}));
  PlaceDrop(gs, 1, 4, 9, 1);
  StepDrops(gs, nullptr);
  EXPECT_EQ(Cell(gs, 4, 8), '0');
  EXPECT_EQ(Cell(gs, 4, 7), '4');
  EXPECT_EQ(gs.DropDir[1], 3);
  EXPECT_EQ(gs.DropY[1], 7 * 32);
}

TEST(ArrowPush, IntoAnOccupiedCellFailsAndOverwrites) {
  // Arrow at (6,5) pushed right onto (7,5) holding the digit.
  struct Case { char occupant; } cases[] = {{'1'}, {'6'}, {'7'}, {'8'}, {'2'}, {'9'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("onto ") + c.occupant);
    TPlayState gs = PlayingState(MakeStage({{6, 5, '3'}, {7, 5, c.occupant}, {1, 1, '7'}}));
    const int targetsBefore = gs.TargetsLeft;
    PlaceDrop(gs, 1, 5, 5, 2);
    StepDrops(gs, nullptr);
    EXPECT_EQ(gs.Outcome, ocFailed);
    EXPECT_EQ(gs.PendingSound, SndFail + 1);
    EXPECT_EQ(gs.BurstX, 7 * 32);
    EXPECT_EQ(gs.BurstY, 5 * 32);
    EXPECT_EQ(Cell(gs, 6, 5), '0');
    EXPECT_EQ(Cell(gs, 7, 5), '4');
    EXPECT_EQ(gs.DropDir[1], 3);
    EXPECT_EQ(gs.DropX[1], 7 * 32);
    EXPECT_EQ(gs.TargetsLeft, targetsBefore);
  }
}

TEST(ArrowPush, IntoTheRingReplacesTheRingBlock) {
  TPlayState gs = PlayingState(MakeStage({{18, 4, '2'}}));
  PlaceDrop(gs, 1, 17, 4, 2);
  StepDrops(gs, nullptr);
  EXPECT_EQ(gs.Outcome, ocFailed);
  EXPECT_EQ(Cell(gs, 19, 4), '3');
  EXPECT_EQ(Cell(gs, 18, 4), '0');
  EXPECT_EQ(gs.BurstX, 19 * 32);
  EXPECT_EQ(gs.BurstY, 4 * 32);
  EXPECT_EQ(gs.DropX[1], 19 * 32);
  EXPECT_EQ(gs.DropDir[1], 2);
}

TEST(ArrowPush, OutwardFromTheRingEndsTheDropAndTouchesNothing) {
  // Slot 1 pushes an up arrow into the ring at (19,4), turned to point outward.
  TPlayState gs = PlayingState(MakeStage({{18, 4, '2'}}));
  PlaceDrop(gs, 1, 17, 4, 2);
  PlaceDrop(gs, 2, 17, 4, 2);  // same pixel and heading, one slot later
  StepDrops(gs, nullptr);
  ASSERT_EQ(Cell(gs, 19, 4), '3');
  // Slot 2 found (18,4) empty; move it on until it reaches the ring arrow.
  const std::string boardBefore = gs.Board;
  TPlayState after = gs;
  for (int frame = 0; frame < 40 && after.DropDir[2] != 0; ++frame) {
    after.DropDir[1] = 0;
    StepDrops(after, nullptr);
  }
  EXPECT_EQ(after.DropDir[2], 0);
  EXPECT_EQ(after.Board, boardBefore);
  EXPECT_EQ(after.Board.size(), size_t(BoardSize));
}

TEST(ArrowPush, TwoDropsFromOneArrowPushItTwice) {
  // Both launched from (2,5) between the same two frames; a down arrow waits at (5,5).
  TPlayState gs = PlayingState(MakeStage({{2, 5, '3'}, {5, 5, '4'}}));
  PressCell(gs, 2, 5);
  PressCell(gs, 2, 5);
  int frame = 0;
  while (Cell(gs, 5, 5) == '4' && frame++ < 200) StepDrops(gs, nullptr);
  // Slot 1 pushed it to (6,5) as a left arrow; slot 2 flew on over (5,5).
  EXPECT_EQ(Cell(gs, 6, 5), '5');
  EXPECT_EQ(gs.DropDir[1], 4);
  EXPECT_EQ(gs.DropDir[2], 2);
  EXPECT_EQ(gs.Outcome, ocPlaying);
  frame = 0;
  while (Cell(gs, 6, 5) == '5' && frame++ < 200) StepDrops(gs, nullptr);
  // Slot 2 then reaches it in its new cell and pushes it on to (7,5), turned up.
  EXPECT_EQ(Cell(gs, 6, 5), '0');
  EXPECT_EQ(Cell(gs, 7, 5), '2');
  EXPECT_EQ(gs.DropDir[2], 1);
  EXPECT_EQ(gs.DropX[2], 7 * 32);
}

TEST(StepDrops, LaterSlotsSeeEarlierChangesAndTheLastSoundWins) {
  // Slot 1 pops an arrow, slot 2 hits a target in the same frame.
  TPlayState gs = PlayingState(MakeStage({{6, 3, '2'}, {6, 8, '7'}}));
  PlaceDrop(gs, 1, 5, 3, 2);
  PlaceDrop(gs, 2, 5, 8, 2);
  StepDrops(gs, nullptr);
  EXPECT_EQ(gs.PendingSound, SndHit + 1);
  EXPECT_EQ(Cell(gs, 6, 8), '8');
  // Two drops close behind each other into one target: the second flies through.
  TPlayState two = PlayingState(MakeStage({{6, 3, '7'}, {9, 3, '1'}}));
  PlaceDrop(two, 1, 5, 3, 2);
  PlaceDrop(two, 2, 4, 3, 2);
  two.DropX[2] = 5 * 32 - 4;
  StepDrops(two, nullptr);
  EXPECT_EQ(two.DropDir[1], 0);
  EXPECT_EQ(Cell(two, 6, 3), '8');
  for (int frame = 0; frame < 100 && two.DropDir[2] != 0; ++frame) StepDrops(two, nullptr);
  EXPECT_EQ(two.DropDir[2], 0);
  EXPECT_EQ(two.DropX[2] / 32 + 1, 9);  // stopped by the block beyond
  EXPECT_EQ(Cell(two, 6, 3), '8');
}

TEST(StepDrops, PainterSeesWhereThePreviousFrameLeftEachDrop) {
  struct Recorder : TDropPainter {
    std::vector<std::array<int, 3>> calls;
    void DrawDrop(int x, int y, int dir) override { calls.push_back({x, y, dir}); }
  } painter;
  TPlayState gs = PlayingState(std::string(216, '0'), 5);
  PlaceDrop(gs, 3, 4, 4, 3);
  PlaceDrop(gs, 1, 8, 2, 4);
  StepDrops(gs, &painter);
  StepDrops(gs, &painter);
  const std::vector<std::array<int, 3>> want = {
      {256, 64, 4}, {128, 128, 3}, {251, 64, 4}, {128, 133, 3}};
  EXPECT_EQ(painter.calls, want);
}

// --- Dissolve and clearing ---

// The last target's dissolve clears the stage in its eightieth pass; a
// failed stage stays failed.
TEST(StepDissolve, TheLastTargetClearsInItsLastPass) {
  for (const int32_t outcome : {ocPlaying, ocFailed}) {
    SCOPED_TRACE("outcome " + std::to_string(outcome));
    TPlayState gs = PlayingState(MakeStage({{4, 4, '8'}}));
    gs.Outcome = outcome;
    gs.TargetsLeft = 1;
    gs.DissolveTick[4][4] = 78;
    StepDissolve(gs, 4, 4);
    EXPECT_EQ(gs.Outcome, outcome);  // one frame before the end
    StepDissolve(gs, 4, 4);
    EXPECT_EQ(gs.Outcome, outcome == ocPlaying ? ocCleared : outcome);
    EXPECT_EQ(gs.PendingSound, outcome == ocPlaying ? SndClear + 1 : 0);
  }
}

TEST(StepDissolve, EightyPassesThenEmptyAndCleared) {
  TPlayState gs = PlayingState(MakeStage({{6, 5, '7'}}));
  PlaceDrop(gs, 1, 5, 5, 2);
  PlayFrameRules(gs);  // hit, and the first dissolve pass in the same frame
  EXPECT_EQ(gs.DissolveTick[6][5], 1);
  for (int pass = 2; pass < 80; ++pass) PlayFrameRules(gs);
  EXPECT_EQ(Cell(gs, 6, 5), '8');
  EXPECT_EQ(gs.Outcome, ocPlaying);
  EXPECT_EQ(gs.TargetsLeft, 1);
  gs.PendingSound = 0;
  PlayFrameRules(gs);  // 80th pass
  EXPECT_EQ(Cell(gs, 6, 5), '0');
  EXPECT_EQ(gs.TargetsLeft, 0);
  EXPECT_EQ(gs.Outcome, ocCleared);
  EXPECT_EQ(gs.PendingSound, SndClear + 1);
}

TEST(StepDissolve, FailedStageIsNeverCleared) {
  TPlayState gs = PlayingState(MakeStage({{6, 5, '8'}}));
  gs.TargetsLeft = 1;
  gs.Outcome = ocFailed;
  for (int pass = 0; pass < 80; ++pass) StepDissolve(gs, 6, 5);
  EXPECT_EQ(Cell(gs, 6, 5), '0');
  EXPECT_EQ(gs.TargetsLeft, 0);
  EXPECT_EQ(gs.Outcome, ocFailed);
}

TEST(StepDissolve, HazardInTheSameFrameAsTheLastDissolveFails) {
  TPlayState gs = PlayingState(MakeStage({{6, 5, '8'}, {3, 9, '6'}}));
  gs.TargetsLeft = 1;
  for (int pass = 0; pass < 79; ++pass) PlayFrameRules(gs);
  ASSERT_EQ(Cell(gs, 6, 5), '8');
  PlaceDrop(gs, 1, 2, 9, 2);
  gs.DropX[1] = 3 * 32 - 32 - 1;  // reaches the hazard with the next move
  PlayFrameRules(gs);
  EXPECT_EQ(Cell(gs, 6, 5), '0');
  EXPECT_EQ(gs.Outcome, ocFailed);
  EXPECT_EQ(gs.PendingSound, SndFail + 1);
}

TEST(StepDissolve, EightInTheStageStringClearsWithoutAnyDrop) {
  TPlayState gs = PlayingState(MakeStage({{6, 5, '8'}, {2, 2, '7'}}));
  ASSERT_EQ(gs.TargetsLeft, 1);
  for (int pass = 0; pass < 79; ++pass) PlayFrameRules(gs);
  EXPECT_EQ(gs.Outcome, ocPlaying);
  PlayFrameRules(gs);
  EXPECT_EQ(Cell(gs, 6, 5), '0');
  EXPECT_EQ(Cell(gs, 2, 2), '7');
  EXPECT_EQ(gs.TargetsLeft, 0);
  EXPECT_EQ(gs.Outcome, ocCleared);
}

TEST(StepDissolve, PushOntoADissolvingCellStopsItForGood) {
  TPlayState gs = PlayingState(MakeStage({{6, 5, '3'}, {7, 5, '7'}, {2, 2, '7'}}));
  PlaceDrop(gs, 1, 7, 4, 3);  // hits (7,5) from above
  PlayFrameRules(gs);
  ASSERT_EQ(Cell(gs, 7, 5), '8');
  PlaceDrop(gs, 2, 5, 5, 2);  // pushes the arrow at (6,5) onto it
  PlayFrameRules(gs);
  EXPECT_EQ(gs.Outcome, ocFailed);
  EXPECT_EQ(Cell(gs, 7, 5), '4');
  for (int pass = 0; pass < 100; ++pass) PlayFrameRules(gs);
  EXPECT_EQ(Cell(gs, 7, 5), '4');
  EXPECT_EQ(gs.TargetsLeft, 2);
}

TEST(PlayFrameRules, AnimTickWrapsAfterNineteen) {
  TPlayState gs = PlayingState(std::string(216, '0'));
  gs.AnimTick = 18;
  PlayFrameRules(gs);
  EXPECT_EQ(gs.AnimTick, 19);
  PlayFrameRules(gs);
  EXPECT_EQ(gs.AnimTick, 0);
}

TEST(PlayFrameRules, EmptyStageIsNeverCleared) {
  TPlayState gs = PlayingState(std::string(216, '0'));
  for (int frame = 0; frame < 200; ++frame) PlayFrameRules(gs);
  EXPECT_EQ(gs.Outcome, ocPlaying);
  EXPECT_EQ(gs.TargetsLeft, 0);
}

// --- One play step, drawn or not ---

// Records what the frame hands to its painter, with what the state held at
// that moment.
struct TRecordingPainter : TPlayPainter {
  explicit TRecordingPainter(const TPlayState& gs) : gs_(gs) {}
  struct TDropCall { int X, Y, Dir; };
  struct TCellCall { int Col, Row; char Digit; int32_t Tick; };
  std::vector<TDropCall> drops;
  std::vector<TCellCall> cells;
  bool dropAfterCell = false;
  void DrawDrop(int x, int y, int dir) override {
    dropAfterCell = dropAfterCell || !cells.empty();
    drops.push_back({x, y, dir});
  }
  void DrawBoardCell(int col, int row, char digit) override {
    const bool inside = InsideStage(col, row);
    cells.push_back({col, row, digit, inside ? gs_.DissolveTick[col][row] : -1});
  }
  const TPlayState& gs_;
};

TEST(PlayFrameRules, APainterSeesEveryStepAndChangesNothing) {
  for (const TPlaySituation& s : PlaySituations()) {
    SCOPED_TRACE(s.Name);
    TPlayState drawn = s.State, plain = s.State;
    for (int frame = 0; frame < s.Frames; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      TRecordingPainter painter(drawn);
      // The drops the frame must draw: where the last frame left them, none
      // once the outcome is decided.
      std::vector<TRecordingPainter::TDropCall> wantDrops;
      for (int slot = 1; slot <= 4; ++slot)
        if (drawn.DropDir[slot] > 0 && drawn.Outcome == ocPlaying)
          wantDrops.push_back({drawn.DropX[slot], drawn.DropY[slot], drawn.DropDir[slot]});
      PlayFrameRules(drawn, &painter);
      PlayFrameRules(plain);
      ASSERT_EQ(PlayStateDifference(drawn, plain), "");

      ASSERT_EQ(painter.drops.size(), wantDrops.size());
      for (size_t i = 0; i < wantDrops.size(); ++i) {
        EXPECT_EQ(painter.drops[i].X, wantDrops[i].X);
        EXPECT_EQ(painter.drops[i].Y, wantDrops[i].Y);
        EXPECT_EQ(painter.drops[i].Dir, wantDrops[i].Dir);
      }
      EXPECT_FALSE(painter.dropAfterCell) << "drops come before the board";
      // Every cell once, in board order, as the drops left it; a dissolving
      // cell drawn with its count before StepDissolve raised it.
      ASSERT_EQ(painter.cells.size(), std::min(drawn.Board.size(), size_t(BoardSize)));
      for (size_t i = 0; i < painter.cells.size(); ++i) {
        const auto& c = painter.cells[i];
        ASSERT_EQ(BoardIndex(c.Col, c.Row), int(i));
        const char now = drawn.Board[i];
        if (c.Digit != '8' || !InsideStage(c.Col, c.Row)) {
          EXPECT_EQ(c.Digit, now) << "cell " << i;
          continue;
        }
        const int32_t tick = drawn.DissolveTick[c.Col][c.Row];
        EXPECT_EQ(tick, c.Tick + 1) << "cell " << i;
        EXPECT_EQ(now, tick > 79 ? '0' : '8') << "cell " << i;
      }
    }
  }
}

// --- Stage 1 ---

TEST(StageOne, TheWalkThroughHitsTheTargetAfter289Frames) {
  TPlayState gs = BuiltInPlayingState(1, 2);
  PressCell(gs, 1, 12);
  ASSERT_EQ(gs.DropDir[1], 2);
  int frames = 0;
  while (Cell(gs, 12, 2) == '7' && frames < 1000) {
    PlayFrameRules(gs);
    ++frames;
    if (frames == 144) {
      EXPECT_EQ(Cell(gs, 11, 12), '0');
      EXPECT_EQ(Cell(gs, 12, 12), '2');
      EXPECT_EQ(gs.DropDir[1], 1);
    }
  }
  EXPECT_EQ(frames, 289);
  EXPECT_EQ(gs.PendingSound, SndHit + 1);
  EXPECT_EQ(gs.DropDir[1], 0);
  EXPECT_EQ(gs.Outcome, ocPlaying);
  EXPECT_EQ(gs.TargetsLeft, 2);
}

}  // namespace
