// The timed search (presses while drops fly, at speed 1) held against a
// plain frame-by-frame search, its timing replayed, and the built-in stages'
// solutions re-checked with their timing.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/rules/solver/stage_search.h"
#include "game/rules/solver/tile_jobs.h"
#include "game/rules/solver/timed_search.h"
#include "game/rules/stage_solutions.h"
#include "game/rules/stage_table.h"
#include "tests/unit/rules/stage_fixture.h"

namespace {

int LiveDrops(const TPlayState& p) {
  int live = 0;
  for (int s = 1; s <= DropSlots; ++s) live += p.DropDir[s] != DirNone;
  return live;
}

std::string FullKey(const TPlayState& p) {
  std::string k = p.Board + "|" + std::to_string(p.TargetsLeft) + "|" + std::to_string(p.Outcome);
  for (int s = 1; s <= DropSlots; ++s)
    if (p.DropDir[s] != DirNone)
      k += "|" + std::to_string(s) + ":" + std::to_string(p.DropDir[s]) + "," + std::to_string(p.DropX[s]) + "," +
           std::to_string(p.DropY[s]);
  for (int c = 1; c <= StageCols; ++c)
    for (int r = 1; r <= StageRows; ++r)
      if (p.Board[size_t(BoardIndex(c, r))] == TileDissolving) k += "|" + std::to_string(p.DissolveTick[c][r]);
  return k;
}

// Plain 0-1 breadth-first search over every frame from the stage's very
// start, no shortcut: waiting a frame costs nothing, a press that launches
// a drop costs one. The fewest presses up to `most`, else -1.
int FrameByFramePresses(const std::string& stage, int most) {
  TPlayState start;
  start.Speed = TimedSpeed;
  StartPlay(start, stage);
  std::deque<std::pair<TPlayState, int>> queue{{start, 0}};
  std::unordered_map<std::string, int> seen{{FullKey(start), 0}};
  while (!queue.empty()) {
    auto [play, g] = queue.front();
    queue.pop_front();
    if (seen.at(FullKey(play)) < g) continue;
    if (play.Outcome == ocCleared) return g;
    if (play.Outcome == ocFailed) continue;
    TPlayState waited = play;
    PlayFrameRules(waited);
    auto w = seen.emplace(FullKey(waited), g);
    if (w.second || w.first->second > g) {
      w.first->second = g;
      queue.push_front({waited, g});
    }
    if (g >= most) continue;
    for (const TCell& cell : ArrowCells(play.Board)) {
      TPlayState pressed = play;
      LaunchDrop(pressed, cell.Col * CellPixels, cell.Row * CellPixels);
      if (LiveDrops(pressed) == LiveDrops(play)) continue;
      auto p = seen.emplace(FullKey(pressed), g + 1);
      if (p.second || p.first->second > g + 1) {
        p.first->second = g + 1;
        queue.push_back({pressed, g + 1});
      }
    }
  }
  return -1;
}

// A stage of stage rows given as strings from the left edge; the column
// right of them and the row under them (if any) are blocks.
std::string CornerStage(std::initializer_list<const char*> rows) {
  std::string stage(size_t(StageLength), TileEmpty);
  int row = 1;
  size_t width = 0;
  for (const char* r : rows) {
    const std::string line = r;
    width = std::max(width, line.size());
    for (size_t c = 0; c < line.size(); ++c) stage[size_t(StageIndex(int(c) + 1, row))] = line[c];
    ++row;
  }
  for (int r = 1; r <= std::min(row, StageRows); ++r) stage[size_t(StageIndex(int(width) + 1, r))] = TileBlock;
  if (row <= StageRows)
    for (int c = 1; c <= int(width) + 1; ++c) stage[size_t(StageIndex(c, row))] = TileBlock;
  return stage;
}

// Column 2: a block, a target, and far below a right arrow over an up
// arrow. Pressed once the board settles, the up arrow's drop pushes the
// right arrow up and round and is sent back down onto the up arrow, which
// it pushes away: no settled road clears it. Three drops from the up arrow
// in one go follow each other through the turned arrows to the target.
const std::string QuickColumn = CornerStage({"010", "000", "070", "000", "000", "000", "000", "000", "000", "030",
                                             "020", "000"});

TEST(TimedSearch, AgreesWithAFrameByFrameSearch) {
  struct Case {
    const char* what;
    std::string stage;
    int settled;  // -1: no settled road
    int timed;    // -1: none in 3 presses
  } cases[] = {
      {"only quick presses clear it", QuickColumn, -1, 3},
      {"two shots, a hazard beside", CornerStage({"0327", "0607", "4402"}), 2, 2},
      {"a push turns an arrow onto the target", CornerStage({"0700", "2206", "0040"}), 1, 1},
      {"arrows that only push each other away", CornerStage({"5532", "5017", "1020"}), -1, -1},
      {"a target walled in", CornerStage({"5015", "5070", "5114"}), -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TSearchResult settled = SolveStageString(c.stage, {});
    EXPECT_EQ(settled.Verdict == TSearchVerdict::Solved ? settled.Presses : -1, c.settled);
    const int plain = FrameByFramePresses(c.stage, 3);
    EXPECT_EQ(plain, c.timed);
    const TSearchResult timed = SolveTimedStage(c.stage, settled, {});
    if (c.timed < 0) {
      EXPECT_NE(timed.Verdict, TSearchVerdict::Solved);
      continue;
    }
    ASSERT_EQ(timed.Verdict, TSearchVerdict::Solved);
    EXPECT_EQ(timed.Presses, plain);
    EXPECT_EQ(timed.AtLeast, timed.Presses) << "proven, not only found";
    ASSERT_EQ(timed.Waits.size(), timed.Solution.size());
    const TTimedReplay replay = ReplayTimed(PlayingState(c.stage, TimedSpeed), timed.Solution, timed.Waits);
    EXPECT_EQ(replay.Outcome, ocCleared);
    EXPECT_EQ(replay.Taken, timed.Presses);
  }
}

TEST(TimedSearch, QuickPressesAreWhatClearsTheColumn) {
  const TSearchResult timed = SolveTimedStage(QuickColumn, SolveStageString(QuickColumn, {}), {});
  ASSERT_EQ(timed.Verdict, TSearchVerdict::Solved);
  EXPECT_EQ(timed.Solution, (std::vector<TCell>{{2, 11}, {2, 11}, {2, 11}}));
  // The same presses, each once the board has settled, do not clear it.
  const TPlayState start = PlayingState(QuickColumn, TimedSpeed);
  EXPECT_NE(ReplayTimed(start, timed.Solution, {2000, 2000, 2000}).Outcome, ocCleared);
  // Nor does a slow second press.
  EXPECT_NE(ReplayTimed(start, timed.Solution, {200, 0, 2000}).Outcome, ocCleared);
}

TEST(TimedSearch, StepsAndLimitsGiveTheSameAnswerAsARun) {
  const TSearchResult settled = SolveStageString(QuickColumn, {});
  const TSearchResult whole = SolveTimedStage(QuickColumn, settled, {});
  TTimedSearch stepped({});
  stepped.Begin(SettleStart(QuickColumn), settled);
  while (!stepped.Step(37)) {
  }
  EXPECT_EQ(stepped.Result().Solution, whole.Solution);
  EXPECT_EQ(stepped.Result().Waits, whole.Waits);
  EXPECT_EQ(stepped.Result().BoardsSeen, whole.BoardsSeen);
  // Too few states: no answer, only a floor, the same each time.
  TSearchLimits tight;
  tight.MaxBoards = 50;
  const TSearchResult a = SolveTimedStage(QuickColumn, settled, tight);
  const TSearchResult b = SolveTimedStage(QuickColumn, settled, tight);
  EXPECT_EQ(a.Verdict, TSearchVerdict::Unknown);
  EXPECT_LE(a.AtLeast, 3);
  EXPECT_EQ(a.AtLeast, b.AtLeast);
  EXPECT_EQ(a.BoardsSeen, b.BoardsSeen);
  // Stopped: Unknown.
  TTimedSearch stopped({});
  stopped.Begin(SettleStart(QuickColumn), settled);
  stopped.Stop();
  stopped.Run();
  EXPECT_EQ(stopped.Result().Verdict, TSearchVerdict::Unknown);
}

TEST(TimedSearch, BuiltInStagesSolveWithTheirTimingNeverAboveTheStoredFewest) {
  // A small room: where it cannot prove more, the stored road stands, timed.
  TSearchLimits small;
  small.MaxBoards = 200;
  for (int stage = 1; stage <= StageCount; ++stage) {
    SCOPED_TRACE(stage);
    const TSearchResult settled = SolveStageString(BuiltInStages[stage], {});
    ASSERT_EQ(settled.Verdict, TSearchVerdict::Solved);
    EXPECT_EQ(FormatCells(settled.Solution), StageSolutions[stage].Cells);
    const TSearchResult timed = SolveTimedStage(BuiltInStages[stage], settled, small);
    ASSERT_EQ(timed.Verdict, TSearchVerdict::Solved);
    EXPECT_LE(timed.Presses, StageSolutions[stage].Presses);
    EXPECT_LE(timed.AtLeast, timed.Presses);
    ASSERT_EQ(timed.Waits.size(), timed.Solution.size());
    const TTimedReplay replay = ReplayTimed(BuiltInPlayingState(stage, TimedSpeed), timed.Solution, timed.Waits);
    EXPECT_EQ(replay.Outcome, ocCleared);
    EXPECT_EQ(replay.Taken, timed.Presses);
  }
}

TEST(TimedSearch, Stage38ClearsInThreeQuickPressesBelowItsSettledFewest) {
  const TPlayState start = BuiltInPlayingState(38, TimedSpeed);
  const std::vector<TCell> up3{{2, 11}, {2, 11}, {2, 11}};
  EXPECT_EQ(ReplayTimed(start, up3, {1, 1, 3000}).Outcome, ocCleared);
  EXPECT_NE(ReplayTimed(start, up3, {30, 30, 3000}).Outcome, ocCleared);
  EXPECT_GT(StageSolutions[38].Presses, 3);
}

TEST(TileJobs, CountsTilesNoShortestSolutionUses) {
  // Two shots at two targets; a block the first drop stops at after its
  // target is gone is not on a shortest road; a hazard and a spare arrow
  // lie idle.
  const std::string stage = MakeStage({{2, 3, '3'}, {6, 3, '7'}, {2, 6, '3'}, {6, 6, '7'}, {9, 6, '1'},
                                       {12, 9, '6'}, {14, 10, '2'}});
  const TPressResult start = SettleStart(stage);
  TPressGraph graph(start);
  const TShortestSolutions all = ShortestSolutions(graph, 2, 100);
  EXPECT_FALSE(all.Capped);
  EXPECT_EQ(all.Solutions.size(), 2u) << "either shot first";
  const TTileJobs jobs = TileJobs(stage, all.Solutions);
  EXPECT_EQ(jobs.Tiles, 7);
  EXPECT_EQ(jobs.Idle, 3);
  EXPECT_TRUE(ShortestSolutions(graph, 2, 1).Capped);
  // Either first shot dissolves its target and leaves one press to go.
  EXPECT_EQ(FreeShots(graph, 2, {}), 2);
}

}  // namespace
