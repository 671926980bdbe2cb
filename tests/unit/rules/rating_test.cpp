#include "game/rules/solver/rating.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/rules/stage_fixture.h"

namespace {

// Two right arrows, each aimed at its own target: either order clears.
std::string TwoShots() { return MakeStage({{2, 3, '3'}, {9, 3, '7'}, {2, 6, '3'}, {9, 6, '7'}}); }

// One arrow clears, one shoots a hazard, one shoots a block.
std::string ClearFailOrNothing() {
  return MakeStage({{2, 3, '3'}, {9, 3, '7'}, {2, 6, '3'}, {9, 6, '6'}, {2, 9, '3'}, {5, 9, '1'}});
}

// The obvious shot is a trap. Row 7 holds: right arrow (1,7), target (2,7),
// right arrow (5,7), down arrow (6,7), down arrow (9,7); a second target
// sits at (4,6). The only way: (5,7) pushes the down arrow to (7,7) turned
// left, its drop pushes (5,7) itself to (4,7) turned down; (7,7) then pushes
// that arrow to (3,7) turned left and its drop takes (2,7); (1,7) last pushes
// it to (4,7) turned up, into (4,6). Shooting (2,7) first leaves nothing to
// stop the later drops short of the ring: every push after it fails.
std::string ShotFirstIsATrap() {
  return MakeStage({{1, 7, '3'}, {2, 7, '7'}, {5, 7, '3'}, {6, 7, '4'}, {9, 7, '4'}, {4, 6, '7'}});
}

// An up arrow under four targets in its column, and one under a single
// target in another: five presses, the lone one anywhere among the four.
std::string FourAndOne() {
  return MakeStage({{5, 12, '2'}, {5, 2, '7'}, {5, 4, '7'}, {5, 6, '7'}, {5, 8, '7'}, {12, 12, '2'}, {12, 3, '7'}});
}

std::string FourInAColumn() {
  return MakeStage({{5, 12, '2'}, {5, 2, '7'}, {5, 4, '7'}, {5, 6, '7'}, {5, 8, '7'}});
}

TPressGraph GraphOf(const std::string& stage) { return TPressGraph(SettleStart(stage)); }

TEST(PressGraph, KeepsEachPressAndNamesBoardsOnce) {
  TPressGraph graph = GraphOf(TwoShots());
  ASSERT_EQ(graph.PressCount(0), 2u);
  const TPressGraph::TMove first = graph.Press(0, 0);
  EXPECT_EQ(first.Cell, (TCell{2, 3}));
  EXPECT_EQ(first.Kind, TPressResult::Settled);
  EXPECT_EQ(first.TargetsLeft, 1);
  ASSERT_EQ(first.Next, 1);
  const int64_t work = graph.Work();
  EXPECT_GT(work, 0);
  graph.Press(0, 0);
  EXPECT_EQ(graph.Work(), work) << "a press already played is not played again";
  // The shot at the empty row again changes nothing: back to the same node.
  EXPECT_EQ(graph.Press(1, 0).Next, 1);
  // Both orders meet on the cleared stage; the second shot there clears.
  EXPECT_EQ(graph.Press(1, 1).Kind, TPressResult::Cleared);
  EXPECT_EQ(graph.Press(1, 1).Next, -1);
  EXPECT_EQ(graph.Size(), 2);

  TPlayState failed = PlayingState(TwoShots());
  EXPECT_THROW(TPressGraph(TPressResult{TPressResult::Failed, failed.Board, 2, 0}), std::invalid_argument);
}

// The measures of small boards, worked out by hand.
TEST(Rating, MeasuresOfHandMadeBoards) {
  struct TCase {
    const char* name;
    std::string stage;
    int fewest;
    int64_t reachable;
    int64_t solutions;
    bool everyOneRepeats;
    int firstPresses, keepSolvable;
    int greedyWins;  // of 100 tries
  } cases[] = {
      // The start, one target gone, the other gone.
      {"two shots", TwoShots(), 2, 3, 2, false, 2, 2, 100},
      // Only the start: the other presses fail or change nothing.
      {"clear, fail or nothing", ClearFailOrNothing(), 1, 1, 1, false, 3, 2, 100},
      // The start; (2,7) shot; the setup; both; the second push; and (7,7)
      // again, which turns the arrow at (3,7) up at (2,7). The greedy player
      // takes the shot, makes the setup, and then every press fails.
      {"the obvious shot is a trap", ShotFirstIsATrap(), 3, 6, 1, false, 4, 3, 0},
      // Targets gone from the column 0..4 and from the other 0..1, less the
      // cleared board; the lone press first, second, ... or last.
      {"four and one", FourAndOne(), 5, 9, 5, false, 2, 2, 100},
      {"four in a column", FourInAColumn(), 4, 4, 1, true, 1, 1, 100},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TRatingLimits limits;
    limits.Tries = 100;
    const TStageRating r = RateStage(c.stage, limits);
    ASSERT_EQ(r.Verdict, TSearchVerdict::Solved);
    EXPECT_EQ(r.Presses, c.fewest);
    EXPECT_EQ(r.ReachableBoards, c.reachable);
    EXPECT_EQ(r.ShortestSolutions, c.solutions);
    EXPECT_EQ(r.EveryShortestRepeats, c.everyOneRepeats);
    EXPECT_EQ(r.FirstPresses.Presses, c.firstPresses);
    EXPECT_EQ(r.FirstPresses.KeepSolvable, c.keepSolvable);
    EXPECT_EQ(r.FirstPresses.Unknown, 0);
    EXPECT_EQ(r.PressLimit, 3 * c.fewest + 5);
    EXPECT_EQ(r.Tries, 100);
    EXPECT_EQ(r.GreedyWins, c.greedyWins);
  }
}

TEST(Rating, CountsStopAtTheirCaps) {
  TPressGraph graph = GraphOf(FourAndOne());
  EXPECT_EQ(CountReachableBoards(graph, 5, 9), 9);
  EXPECT_EQ(CountReachableBoards(graph, 5, 4), 5) << "past the cap: cap + 1";
  EXPECT_EQ(CountReachableBoards(graph, 0, 100), 1) << "no press: the start alone";
  EXPECT_EQ(CountSolutions(graph, 5, 1000).Count, 5);
  EXPECT_EQ(CountSolutions(graph, 5, 3).Count, 4);
  EXPECT_EQ(CountSolutions(graph, 4, 1000).Count, 0) << "too few presses";
  // Runs: with the lone press in the middle of the four, no run reaches
  // four (nor three); wherever it goes, two of the four stay side by side.
  EXPECT_FALSE(CountSolutions(graph, 5, 1000, 4).EveryOneRepeats);
  EXPECT_FALSE(CountSolutions(graph, 5, 1000, 3).EveryOneRepeats);
  EXPECT_TRUE(CountSolutions(graph, 5, 1000, 2).EveryOneRepeats);
}

TEST(Rating, UnsolvedStagesGetTheirVerdictOnly) {
  struct TCase {
    const char* name;
    std::string stage;
    int64_t maxBoards;
    TSearchVerdict want;
  } cases[] = {
      {"target walled in", MakeStage({{2, 2, '3'}, {9, 2, '1'}, {12, 2, '7'}}), 0, TSearchVerdict::Unsolvable},
      {"no arrow", MakeStage({{12, 2, '7'}}), 0, TSearchVerdict::Unsolvable},
      {"over the board limit", FourAndOne(), 2, TSearchVerdict::Unknown},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TRatingLimits limits;
    limits.Search.MaxBoards = c.maxBoards;
    const TStageRating r = RateStage(c.stage, limits);
    EXPECT_EQ(r.Verdict, c.want);
    EXPECT_EQ(r.ReachableBoards, 0);
    EXPECT_EQ(r.Tries, 0);
    EXPECT_EQ(Difficulty(r), 0);
  }
}

TEST(Players, RandomPlayerFollowsTheOdds) {
  // Every press clears: every try wins.
  TPressGraph sure = GraphOf(MakeStage({{2, 3, '3'}, {9, 3, '7'}}));
  EXPECT_EQ(PlayRandomTries(sure, 1, 50, 7), 50);
  // Every press fails: none does.
  TPressGraph doomed = GraphOf(MakeStage({{2, 3, '3'}, {9, 3, '6'}, {12, 12, '7'}}));
  EXPECT_EQ(PlayRandomTries(doomed, 10, 50, 7), 0);
  // A third clears, a third fails, a third changes nothing: within 8
  // presses a try wins with odds (1 - 3^-8) / 2, just under a half.
  TPressGraph odds = GraphOf(ClearFailOrNothing());
  const int wins = PlayRandomTries(odds, 8, 2000, 7);
  EXPECT_NEAR(wins, 1000, 120);
  // One press only: a third of the tries.
  EXPECT_NEAR(PlayRandomTries(odds, 1, 2000, 7), 667, 120);
  // Two shots: the first press always hits; a try only loses when the
  // next ten presses all pick the empty row (odds 1 in 1024).
  TPressGraph two = GraphOf(TwoShots());
  EXPECT_GE(PlayRandomTries(two, 11, 500, 7), 495);
  EXPECT_EQ(PlayRandomTries(two, 1, 500, 7), 0) << "two targets need two presses";
}

TEST(Players, SameSeedSameTriesAndLongerRunsExtendShorterOnes) {
  for (const std::string& stage : {ClearFailOrNothing(), ShotFirstIsATrap()}) {
    SCOPED_TRACE(stage);
    TPressGraph graph = GraphOf(stage);
    const int once = PlayRandomTries(graph, 14, 300, 42);
    EXPECT_EQ(PlayRandomTries(graph, 14, 300, 42), once);
    TPressGraph fresh = GraphOf(stage);
    EXPECT_EQ(PlayRandomTries(fresh, 14, 300, 42), once) << "the graph's cache changes nothing";
    // The first 300 tries of 600 are the 300: the rest add wins only.
    const int longer = PlayRandomTries(graph, 14, 600, 42);
    EXPECT_GE(longer, once);
    EXPECT_LE(longer, once + 300);
    int differ = 0;
    for (uint64_t seed = 1; seed <= 5; ++seed) differ += PlayRandomTries(graph, 14, 300, seed) != once;
    EXPECT_GT(differ, 0) << "other seeds give other tries";
    EXPECT_EQ(PlayGreedyTries(graph, 14, 300, 42), PlayGreedyTries(fresh, 14, 300, 42));
  }
}

TEST(Players, GreedyPlayerTakesTheShotAndAvoidsFailures) {
  // Hazard and block beside the target: it never fails and never wastes a
  // press on the block.
  TPressGraph safe = GraphOf(ClearFailOrNothing());
  EXPECT_EQ(PlayGreedyTries(safe, 1, 100, 3), 100);
  // Two shots: two presses are enough, one is not.
  TPressGraph two = GraphOf(TwoShots());
  EXPECT_EQ(PlayGreedyTries(two, 2, 100, 3), 100);
  EXPECT_EQ(PlayGreedyTries(two, 1, 100, 3), 0);
  // Nothing but failing presses and presses that change nothing: each try
  // ends at once.
  TPressGraph stuck = GraphOf(MakeStage({{2, 3, '3'}, {9, 3, '6'}, {2, 6, '3'}, {5, 6, '1'}, {12, 12, '7'}}));
  EXPECT_EQ(PlayGreedyTries(stuck, 50, 100, 3), 0);
  // With no shot to take it presses what changes the board, never the left
  // arrow shooting its block: the right arrow's first drop pushes the up
  // arrow at (5,3) to (6,3), turned right; its second pushes it to (7,3),
  // turned down, into the target at (7,9).
  TPressGraph setup =
      GraphOf(MakeStage({{2, 3, '3'}, {5, 3, '2'}, {7, 9, '7'}, {10, 10, '5'}, {9, 10, '1'}}));
  EXPECT_EQ(PlayGreedyTries(setup, 1, 100, 3), 0);
  EXPECT_EQ(PlayGreedyTries(setup, 2, 100, 3), 100);
}

TEST(Rating, FirstPressShareTellsDeadEndsFromRoadsOn) {
  // (1,7) first leaves a dead end, the three others keep the stage open.
  TPressGraph trap = GraphOf(ShotFirstIsATrap());
  const TFirstPressShare share = FirstPressShare(trap, 1000);
  EXPECT_EQ(share.Presses, 4);
  EXPECT_EQ(share.KeepSolvable, 3);
  EXPECT_EQ(share.Unknown, 0);
  // Within a board limit too small to decide, presses are left unknown,
  // never taken for dead ends.
  TPressGraph tight = GraphOf(ShotFirstIsATrap());
  const TFirstPressShare cut = FirstPressShare(tight, 1);
  EXPECT_EQ(cut.Presses, 4);
  EXPECT_GT(cut.Unknown, 0);
  EXPECT_LE(cut.KeepSolvable, 3);
  EXPECT_GE(cut.KeepSolvable + cut.Unknown, 3);
}

TEST(Rating, DifficultyRisesWithEveryMeasure) {
  TStageRating base;
  base.Verdict = TSearchVerdict::Solved;
  base.Presses = 5;
  base.ReachableBoards = 100;
  base.ShortestSolutions = 10;
  base.FirstPresses = {10, 8, 0};
  base.Tries = 200;
  base.RandomWins = 20;
  base.GreedyWins = 50;
  const double d = Difficulty(base);
  struct TCase {
    const char* name;
    void (*harder)(TStageRating&);
  } cases[] = {
      {"more boards", [](TStageRating& r) { r.ReachableBoards = 1000; }},
      {"fewer greedy wins", [](TStageRating& r) { r.GreedyWins = 10; }},
      {"fewer random wins", [](TStageRating& r) { r.RandomWins = 2; }},
      {"more presses", [](TStageRating& r) { r.Presses = 7; }},
      {"fewer shortest solutions", [](TStageRating& r) { r.ShortestSolutions = 1; }},
      {"fewer safe first presses", [](TStageRating& r) { r.FirstPresses.KeepSolvable = 3; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TStageRating r = base;
    c.harder(r);
    EXPECT_GT(Difficulty(r), d);
  }
}

}  // namespace
