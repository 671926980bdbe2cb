#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/rules/solver/stage_search.h"
#include "game/rules/stage_solutions.h"
#include "game/rules/stage_table.h"
#include "tests/unit/rules/stage_fixture.h"

namespace {

// Plays a list of presses one at a time through PlayPress; true when the
// last press clears the stage and none before it fails or clears.
bool ReplayClears(const std::string& stage, const std::vector<TCell>& presses) {
  TPressResult now = SettleStart(stage);
  for (size_t i = 0; i < presses.size(); ++i) {
    if (now.Kind != TPressResult::Settled) return false;
    now = PlayPress(now.Board, now.TargetsLeft, presses[i]);
  }
  return now.Kind == TPressResult::Cleared;
}

TEST(PlayPress, ReportsWhatOnePressDid) {
  // Row 3: right arrow, target. Row 6: right arrow, hazard. Row 9: right
  // arrow into the ring.
  const std::string stage = MakeStage({{2, 3, '3'}, {9, 3, '7'}, {4, 4, '7'},
                                       {2, 6, '3'}, {9, 6, '6'},
                                       {2, 9, '3'}});
  const TPressResult start = SettleStart(stage);
  ASSERT_EQ(start.Kind, TPressResult::Settled);
  EXPECT_EQ(start.TargetsLeft, 2);

  const TPressResult hit = PlayPress(start.Board, start.TargetsLeft, {2, 3});
  EXPECT_EQ(hit.Kind, TPressResult::Settled);
  EXPECT_EQ(hit.TargetsLeft, 1);
  EXPECT_EQ(hit.Board[BoardIndex(9, 3)], '0') << "the target has dissolved";

  EXPECT_EQ(PlayPress(start.Board, start.TargetsLeft, {2, 6}).Kind, TPressResult::Failed);

  const TPressResult wall = PlayPress(start.Board, start.TargetsLeft, {2, 9});
  EXPECT_EQ(wall.Kind, TPressResult::Settled);
  EXPECT_EQ(wall.Board, start.Board);

  EXPECT_EQ(PlayPress(hit.Board, hit.TargetsLeft, {2, 9}).Kind, TPressResult::Settled);
  const TPressResult last = PlayPress(
      PlayPress(start.Board, start.TargetsLeft, {2, 3}).Board, 1, {2, 3});
  EXPECT_EQ(last.Kind, TPressResult::Settled) << "the row is empty now: the drop meets the ring";
}

// Plain breadth-first search over the same presses: slow but plainly right,
// to hold the A* answer against.
int BreadthFirstPresses(const std::string& stage, int maxDepth) {
  const TPressResult start = SettleStart(stage);
  if (start.Kind == TPressResult::Cleared) return 0;
  std::vector<TPressResult> layer{start};
  std::set<std::string> seen{start.Board};
  for (int depth = 1; depth <= maxDepth && !layer.empty(); ++depth) {
    std::vector<TPressResult> next;
    for (const TPressResult& board : layer) {
      for (int i = 0; i < BoardSize; ++i) {
        if (board.Board[i] < '2' || board.Board[i] > '5') continue;
        TPressResult after = PlayPress(board.Board, board.TargetsLeft, {i % BoardCols, i / BoardCols});
        if (after.Kind == TPressResult::Cleared) return depth;
        if (after.Kind == TPressResult::Settled && seen.insert(after.Board).second)
          next.push_back(std::move(after));
      }
    }
    layer = std::move(next);
  }
  return -1;
}

TEST(SolveStageString, AgreesWithBreadthFirstSearch) {
  // Small stages where presses that hit nothing must come first, some on
  // the same arrow again, and where hazards and failing pushes lie about.
  const std::string stages[] = {
      MakeStage({{3, 4, '3'}, {11, 4, '3'}, {12, 8, '7'}, {12, 11, '7'}}),
      MakeStage({{10, 10, '7'}, {18, 11, '7'}, {9, 12, '1'}, {1, 4, '6'}, {6, 10, '2'},
                 {15, 10, '5'}, {6, 4, '3'}, {6, 11, '5'}}),
      MakeStage({{15, 9, '7'}, {6, 1, '7'}, {12, 4, '6'}, {4, 12, '5'}, {3, 4, '4'},
                 {18, 2, '2'}, {3, 9, '3'}}),
      MakeStage({{9, 5, '7'}, {13, 6, '1'}, {11, 7, '1'}, {15, 4, '6'}, {3, 2, '4'},
                 {6, 1, '5'}, {3, 9, '4'}, {9, 7, '4'}}),
  };
  const int expected[] = {2, 4, 6, 6};  // as the breadth-first search finds, and more than the targets
  int i = 0;
  for (const std::string& stage : stages) {
    const TSearchResult r = SolveStageString(stage, {});
    const int fewest = BreadthFirstPresses(stage, 6);
    SCOPED_TRACE(stage);
    EXPECT_EQ(fewest, expected[i++]);
    ASSERT_EQ(r.Verdict, TSearchVerdict::Solved);
    EXPECT_EQ(r.Presses, fewest);
    EXPECT_EQ(int(r.Solution.size()), fewest);
    EXPECT_TRUE(ReplayClears(stage, r.Solution));
  }
}

TEST(SolveStageString, NeedsAPushBeforeTheShot) {
  // Nothing aims at the target (12,8) until the drop from (3,4) pushes the
  // right arrow at (11,4) to (12,4), turned down; that drop then flies down
  // column 12 and hits the target, so one press is enough. The second
  // target at (12,11) lies behind the first one in the same column: only a
  // second press on the turned arrow, now at (12,4), reaches it.
  const std::string stage = MakeStage({{3, 4, '3'}, {11, 4, '3'}, {12, 8, '7'}, {12, 11, '7'}});
  const TSearchResult r = SolveStageString(stage, {});
  ASSERT_EQ(r.Verdict, TSearchVerdict::Solved);
  EXPECT_EQ(r.Presses, 2);
  ASSERT_EQ(r.Solution.size(), 2u);
  EXPECT_EQ(r.Solution[0], (TCell{3, 4}));
  EXPECT_EQ(r.Solution[1], (TCell{12, 4}));
  EXPECT_TRUE(ReplayClears(stage, r.Solution));
}

TEST(SolveStageString, TellsUnsolvableStages) {
  struct TCase {
    const char* name;
    std::string stage;
  } cases[] = {
      {"target walled in", MakeStage({{2, 2, '3'}, {9, 2, '1'}, {12, 2, '7'}})},
      {"only road crosses a hazard", MakeStage({{2, 2, '3'}, {9, 2, '6'}, {12, 2, '7'}})},
      {"no targets at all", MakeStage({{2, 2, '3'}})},
      {"no arrows", MakeStage({{12, 2, '7'}})},
      // Pushing the arrow at (9,2) into the block at (10,2) fails.
      {"every push fails", MakeStage({{2, 2, '3'}, {9, 2, '2'}, {10, 2, '1'}, {9, 9, '7'}})},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TSearchResult r = SolveStageString(c.stage, {});
    EXPECT_EQ(r.Verdict, TSearchVerdict::Unsolvable);
    EXPECT_TRUE(r.Solution.empty());
  }
}

TEST(SolveStageString, StageFileDissolvingCellsSettleFirst) {
  // An "8" from a stage file dissolves by itself; with no "7" beside it the
  // stage is cleared without a press.
  std::string stage = MakeStage({{2, 2, '3'}});
  stage[40] = '8';
  const TSearchResult r = SolveStageString(stage, {});
  EXPECT_EQ(r.Verdict, TSearchVerdict::Solved);
  EXPECT_EQ(r.Presses, 0);
  EXPECT_TRUE(r.Solution.empty());
}

TEST(SolveStageString, GivesUpWithUnknownAtItsLimits) {
  // Eight targets in a row, each reachable only by its own arrow: the search
  // must keep more than two boards.
  std::string stage(216, '0');
  for (int col = 2; col <= 16; col += 2) {
    stage[size_t(11 * 18 + col - 1)] = '2';
    stage[size_t(0 * 18 + col - 1)] = '7';
    stage[size_t(0 * 18 + col)] = '1';
  }
  TSearchLimits tight;
  tight.MaxBoards = 2;
  EXPECT_EQ(SolveStageString(stage, tight).Verdict, TSearchVerdict::Unknown);

  const TSearchResult full = SolveStageString(stage, {});
  ASSERT_EQ(full.Verdict, TSearchVerdict::Solved);
  EXPECT_EQ(full.Presses, 8);
  EXPECT_EQ(full.MultiHitPresses, 0);
  EXPECT_TRUE(ReplayClears(stage, full.Solution));
}

void ExpectSameAnswer(const TSearchResult& got, const TSearchResult& want) {
  EXPECT_EQ(got.Verdict, want.Verdict);
  EXPECT_EQ(got.Presses, want.Presses);
  EXPECT_EQ(got.Solution, want.Solution);
  EXPECT_EQ(got.BoardsExplored, want.BoardsExplored);
  EXPECT_EQ(got.BoardsSeen, want.BoardsSeen);
  EXPECT_EQ(got.Work, want.Work);
}

// Stages whose searches take a few presses or many, solved or not.
std::vector<std::string> SearchStages() {
  return {
      MakeStage({{3, 4, '3'}, {11, 4, '3'}, {12, 8, '7'}, {12, 11, '7'}}),
      MakeStage({{9, 5, '7'}, {13, 6, '1'}, {11, 7, '1'}, {15, 4, '6'}, {3, 2, '4'},
                 {6, 1, '5'}, {3, 9, '4'}, {9, 7, '4'}}),
      MakeStage({{2, 2, '3'}, {9, 2, '2'}, {10, 2, '1'}, {9, 9, '7'}}),
      BuiltInStages[26],
      BuiltInStages[49],
  };
}

TEST(StageSearch, SlicesAndWorkerThreadsTakeTheSameRoad) {
  for (const std::string& stage : SearchStages()) {
    SCOPED_TRACE(stage);
    const TSearchResult whole = SolveStageString(stage, {});
    ASSERT_GT(whole.Work, 0);
    for (int64_t budget : {int64_t(1), int64_t(37), int64_t(5000)}) {
      SCOPED_TRACE("slices of " + std::to_string(budget));
      TStageSearch search(stage, {});
      int64_t slices = 0;
      for (;;) {
        const int64_t before = search.Result().Work;
        const bool done = search.Step(budget);
        ++slices;
        if (done) break;
        ASSERT_GE(search.Result().Work - before, budget) << "a slice ended before its work was spent";
      }
      ExpectSameAnswer(search.Result(), whole);
      EXPECT_GE(slices, whole.Work / (budget + 1000)) << "a slice ran on past its work";
    }
    TStageSearch search(stage, {});
    std::thread worker([&search] { search.Run(); });
    while (!search.Done()) std::this_thread::yield();
    ExpectSameAnswer(search.Result(), whole);
    worker.join();
  }
}

TEST(StageSearch, GivesUpAtItsWorkLimitTheSameWayEachTime) {
  const std::string stage = BuiltInStages[49];
  const TSearchResult whole = SolveStageString(stage, {});
  ASSERT_EQ(whole.Verdict, TSearchVerdict::Solved);
  TSearchLimits half;
  half.MaxWork = whole.Work / 2;
  const TSearchResult first = SolveStageString(stage, half);
  EXPECT_EQ(first.Verdict, TSearchVerdict::Unknown);
  EXPECT_TRUE(first.Solution.empty());
  EXPECT_GE(first.Work, half.MaxWork);
  EXPECT_LT(first.BoardsExplored, whole.BoardsExplored);
  ExpectSameAnswer(SolveStageString(stage, half), first);
  TSearchLimits enough;
  enough.MaxWork = whole.Work;
  ExpectSameAnswer(SolveStageString(stage, enough), whole);
}

// Arrows all over an open field, the one target walled in: far more boards
// than any test could explore.
std::string EndlessFieldStage() {
  std::string stage = MakeStage({{17, 11, '1'}, {18, 11, '1'}, {17, 12, '1'}, {18, 12, '7'}});
  const char arrows[] = "2345";
  int k = 0;
  for (int row = 2; row <= 10; row += 2)
    for (int col = 2; col <= 16; col += 3) stage[size_t(StageIndex(col + (row % 4 == 0), row))] = arrows[k++ % 4];
  return stage;
}

TEST(StageSearch, StopEndsItFromAnyThread) {
  TSearchLimits backstop;
  backstop.MaxBoards = 2000000;
  {
    TStageSearch search(EndlessFieldStage(), backstop);
    search.Stop();
    search.Run();
    EXPECT_EQ(search.Result().Verdict, TSearchVerdict::Unknown);
    EXPECT_EQ(search.Result().BoardsExplored, 0);
  }
  TStageSearch search(EndlessFieldStage(), backstop);
  std::atomic<bool> running{false};
  std::thread worker([&] {
    search.Step(1);
    running = true;
    search.Run();
  });
  while (!running) std::this_thread::yield();
  search.Stop();
  worker.join();
  EXPECT_TRUE(search.Done());
  EXPECT_EQ(search.Result().Verdict, TSearchVerdict::Unknown);
  EXPECT_LT(search.Result().BoardsSeen, backstop.MaxBoards) << "stopped by its board limit, not by Stop";
}

// A game part-way through a built-in stage, its first stored press made and
// the drop still flying or its target dissolving: settled with no further
// press, it is where that press leads, and a search from there finds the
// rest of the stored fewest.
TEST(SettlePlay, HintsFromMidStageFinishTheStoredSolutions) {
  for (int stage = 1; stage <= StageCount; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    const std::vector<TCell> presses = ParseCells(StageSolutions[stage].Cells);
    TPlayState gs = BuiltInPlayingState(stage, 2);
    PressCell(gs, presses[0].Col, presses[0].Row);
    for (int frame = 0; frame < 20; ++frame) PlayFrameRules(gs);
    ASSERT_TRUE(gs.DropDir[1] > 0 || gs.Board.find('8') != std::string::npos) << "play has not settled yet";

    const TPressResult settled = SettlePlay(gs);
    if (presses.size() == 1) {  // a one-press stage: that press clears it
      EXPECT_EQ(settled.Kind, TPressResult::Cleared);
      continue;
    }
    ASSERT_EQ(settled.Kind, TPressResult::Settled);
    const TPressResult start = SettleStart(BuiltInStages[stage]);
    const TPressResult pressed = PlayPress(start.Board, start.TargetsLeft, presses[0]);
    EXPECT_EQ(settled.Board, pressed.Board);
    EXPECT_EQ(settled.TargetsLeft, pressed.TargetsLeft);

    const TSearchResult hint = SolveFrom(settled, {});
    ASSERT_EQ(hint.Verdict, TSearchVerdict::Solved);
    EXPECT_EQ(hint.Presses, StageSolutions[stage].Presses - 1);
    EXPECT_TRUE(ReplayClears(BuiltInStages[stage], [&] {
      std::vector<TCell> all{presses[0]};
      all.insert(all.end(), hint.Solution.begin(), hint.Solution.end());
      return all;
    }()));
  }
}

// The game's own frames one after another, none skipped: what a press or a
// settle must come to, frame for frame.
TPressResult EveryFrame(TPlayState gs) {
  TPressResult result;
  for (;; ++result.Frames) {
    if (gs.Outcome == ocFailed) { result.Kind = TPressResult::Failed; break; }
    if (gs.Outcome == ocCleared) { result.Kind = TPressResult::Cleared; break; }
    if (!AnyDropLive(gs) && gs.Board.find('8') == std::string::npos) break;
    if (result.Frames >= 200000) { result.Kind = TPressResult::Endless; break; }
    PlayFrameRules(gs);
  }
  result.Board = gs.Board;
  result.TargetsLeft = gs.TargetsLeft;
  return result;
}

void ExpectSameResult(const TPressResult& got, const TPressResult& want) {
  EXPECT_EQ(got.Kind, want.Kind);
  EXPECT_EQ(got.Board, want.Board);
  EXPECT_EQ(got.TargetsLeft, want.TargetsLeft);
  EXPECT_EQ(got.Frames, want.Frames);
}

// Presses skip the frames in which only dissolves count on; they must come
// to the very board, targets, outcome and frame count of playing them all.
TEST(PlayPress, SkippedFramesChangeNothing) {
  for (int stage = 1; stage <= StageCount; stage += 3) {
    const TPressResult start = SettleStart(BuiltInStages[stage]);
    ASSERT_EQ(start.Kind, TPressResult::Settled);
    for (const TCell first : ArrowCells(start.Board)) {
      const TPressResult after = PlayPress(start.Board, start.TargetsLeft, first);
      std::vector<std::pair<TPressResult, TCell>> presses{{start, first}};
      if (after.Kind == TPressResult::Settled)
        for (const TCell second : ArrowCells(after.Board)) presses.push_back({after, second});
      for (const auto& [from, cell] : presses) {
        SCOPED_TRACE("stage " + std::to_string(stage) + " press " + FormatCells({cell}));
        TPlayState gs;
        gs.Board = from.Board;
        gs.TargetsLeft = from.TargetsLeft;
        gs.Speed = 9;
        LaunchDrop(gs, cell.Col * 32, cell.Row * 32);
        ExpectSameResult(PlayPress(from.Board, from.TargetsLeft, cell), EveryFrame(gs));
      }
    }
  }
}

TEST(SettlePlay, SkippedFramesChangeNothing) {
  struct TDissolve {
    int col, row, tick;
  };
  struct TCase {
    const char* name;
    int32_t targetsLeft;
    std::vector<TDissolve> dissolving;
    std::vector<TCell> ringEights;
  } cases[] = {
      {"three ending apart, the last clears", 3, {{4, 4, 0}, {9, 9, 40}, {18, 12, 79}}, {}},
      {"two ending together, two targets left", 4, {{2, 2, 30}, {17, 11, 30}}, {}},
      // A stage file's extra "8": the count runs out with one still dissolving.
      {"cleared while another still dissolves", 1, {{5, 5, 10}, {6, 5, 50}}, {}},
      {"a count past its end", 2, {{7, 7, 300}}, {}},
      {"an 8 in the ring never ends", 2, {{3, 3, 0}}, {{0, 6}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TPlayState gs = PlayingState(MakeStage({{12, 12, '7'}, {12, 11, '7'}, {1, 1, '3'}}));
    gs.TargetsLeft = c.targetsLeft;
    for (const TDissolve& d : c.dissolving) {
      gs.Board[size_t(BoardIndex(d.col, d.row))] = '8';
      gs.DissolveTick[d.col][d.row] = d.tick;
    }
    for (const TCell& ring : c.ringEights) gs.Board[size_t(BoardIndex(ring.Col, ring.Row))] = '8';
    ExpectSameResult(SettlePlay(gs), EveryFrame(gs));
  }
}

TEST(SettlePlay, DecidedGamesAndLastDissolves) {
  TPlayState failed = PlayingState(MakeStage({{2, 2, '3'}, {9, 2, '7'}}));
  PressCell(failed, 2, 2);
  failed.Outcome = ocFailed;
  EXPECT_EQ(SettlePlay(failed).Kind, TPressResult::Failed);
  EXPECT_EQ(SolveFrom(SettlePlay(failed), {}).Verdict, TSearchVerdict::Unsolvable);

  // The last target dissolving: the stage clears with no press at all.
  TPlayState last = PlayingState(MakeStage({{2, 2, '3'}, {9, 2, '8'}}));
  last.TargetsLeft = 1;
  last.DissolveTick[9][2] = 50;
  const TPressResult cleared = SettlePlay(last);
  EXPECT_EQ(cleared.Kind, TPressResult::Cleared);
  EXPECT_EQ(cleared.Frames, 30);
  const TSearchResult none = SolveFrom(cleared, {});
  EXPECT_EQ(none.Verdict, TSearchVerdict::Solved);
  EXPECT_EQ(none.Presses, 0);
}

TEST(StageLack, NamesWhatIsMissing) {
  struct TCase {
    const char* name;
    std::string stage;
    TStageLack want;
  } cases[] = {
      {"empty", MakeStage({}), TStageLack::NoTarget},
      {"arrows, blocks and hazards", MakeStage({{2, 2, '3'}, {3, 3, '1'}, {4, 4, '6'}, {5, 5, '9'}}),
       TStageLack::NoTarget},
      {"a target alone", MakeStage({{9, 9, '7'}}), TStageLack::NoArrow},
      {"a dissolving target alone", MakeStage({{9, 9, '8'}}), TStageLack::NoArrow},
      {"a target and an arrow", MakeStage({{9, 9, '7'}, {1, 12, '5'}}), TStageLack::None},
      {"a dissolving target and an arrow", MakeStage({{9, 9, '8'}, {18, 1, '2'}}), TStageLack::None},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StageLack(c.stage), c.want);
  }
}

TEST(ArrowCells, EveryArrowInBoardOrder) {
  std::string board = BuildBoard(MakeStage({{18, 12, '5'}, {3, 1, '2'}, {1, 5, '4'}, {2, 1, '3'}, {4, 4, '1'},
                                            {5, 5, '6'}, {6, 6, '7'}, {7, 7, '8'}, {8, 8, '9'}}));
  board[size_t(BoardIndex(19, 6))] = '3';  // pushed into the ring
  const std::vector<TCell> want{{2, 1}, {3, 1}, {1, 5}, {19, 6}, {18, 12}};
  EXPECT_EQ(ArrowCells(board), want);
}

TEST(CellLists, FormatAndParseBack) {
  const std::vector<TCell> cells{{1, 12}, {18, 2}, {10, 10}};
  EXPECT_EQ(FormatCells(cells), "(1,12) (18,2) (10,10)");
  EXPECT_EQ(ParseCells("(1,12) (18,2) (10,10)"), cells);
  EXPECT_TRUE(ParseCells("").empty());
  for (const char* junk : {"(1,12", "1,12)", "(a,2)", "(1;2)", "(20,1)", "(1,14)", "(,2)", "(1,2)x"}) {
    SCOPED_TRACE(junk);
    EXPECT_THROW(ParseCells(junk), std::invalid_argument);
  }
}

}  // namespace
