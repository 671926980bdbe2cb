#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#include "tests/unit/rules/stage_fixture.h"
#include "tools/solve/stage_file.h"
#include "tools/solve/stage_search.h"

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

class StageFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& bytes) {
    const std::string path = ::testing::TempDir() + "solver_stage.zbo";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  const std::string digits = std::string(108, '1') + std::string(108, '7');
};

TEST_F(StageFileTest, ReadsTheFirstLineAsTheEditorDoes) {
  EXPECT_EQ(ReadStageFile(Write(digits)), digits);
  EXPECT_EQ(ReadStageFile(Write(digits + "\r\nanything")), digits);
  EXPECT_EQ(ReadStageFile(Write(digits + "\x1a" + "junk")), digits);
}

TEST_F(StageFileTest, RefusesWhatIsNoStage) {
  for (const std::string& bytes : {digits + "\n", digits.substr(1), std::string(),
                                   digits.substr(1) + "x", "\r" + digits}) {
    SCOPED_TRACE(bytes.size());
    EXPECT_THROW(ReadStageFile(Write(bytes)), std::runtime_error);
  }
  EXPECT_THROW(ReadStageFile(::testing::TempDir() + "no/such/file.zbo"), std::runtime_error);
}

}  // namespace
