#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/rules/solver/rating.h"
#include "game/rules/stage_solutions.h"
#include "game/rules/stage_table.h"

namespace {

// Every stored rating is the one RateStage gives today: a change to a
// stage, to the rules or to the players shows here.
TEST(StoredRatings, MatchTheStagesAsTheyPlay) {
  for (int stage = 1; stage <= StageCount; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    TRatingLimits limits;
    limits.Tries = RatingTries(stage);
    limits.MaxReachable = RatingMaxReachable;
    const TStageRating r = RateStage(BuiltInStages[stage], limits);
    const TStoredRating& stored = StageSolutions[stage].Rating;
    ASSERT_EQ(r.Verdict, TSearchVerdict::Solved);
    EXPECT_EQ(r.Presses, StageSolutions[stage].Presses);
    EXPECT_EQ(r.ReachableBoards, stored.Reachable);
    EXPECT_EQ(r.ShortestSolutions, stored.Shortest);
    EXPECT_EQ(r.EveryShortestRepeats, stored.AllRepeat);
    EXPECT_EQ(r.RandomWins, stored.RandomWins);
    EXPECT_EQ(r.GreedyWins, stored.GreedyWins);
    EXPECT_NEAR(Difficulty(r), stored.Difficulty, 0.0051);
  }
}

// What each group of stages asks of a player, on the stored ratings (the
// test above holds them to the stages): the simple players rarely clear the
// later groups, whose boards leave much to think through.
TEST(StoredRatings, EachGroupMeetsItsThresholds) {
  struct TGroup {
    int First, Last;
    double MaxGreedyShare, MaxRandomShare;
    int64_t MinReachable;
  };
  const TGroup groups[] = {
      {11, 20, 0.20, 1.0, 0},
      {21, 30, 0.05, 1.0, 200},
      {31, 49, 0.02, 0.005, 1000},
  };
  for (const TGroup& g : groups) {
    for (int stage = g.First; stage <= g.Last; ++stage) {
      SCOPED_TRACE("stage " + std::to_string(stage));
      const TStoredRating& r = StageSolutions[stage].Rating;
      const double tries = RatingTries(stage);
      EXPECT_LE(r.GreedyWins / tries, g.MaxGreedyShare);
      EXPECT_LE(r.RandomWins / tries, g.MaxRandomShare);
      EXPECT_GE(r.Reachable, g.MinReachable);
    }
  }
}

// Ranks with ties sharing their mean rank.
std::vector<double> Ranks(const std::vector<double>& values) {
  std::vector<size_t> order(values.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
  std::vector<double> ranks(values.size());
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
    for (size_t k = i; k <= j; ++k) ranks[order[k]] = (double(i) + double(j)) / 2 + 1;
    i = j + 1;
  }
  return ranks;
}

double Spearman(const std::vector<double>& a, const std::vector<double>& b) {
  const std::vector<double> ra = Ranks(a), rb = Ranks(b);
  const double n = double(a.size());
  double ma = 0, mb = 0;
  for (size_t i = 0; i < a.size(); ++i) ma += ra[i] / n, mb += rb[i] / n;
  double cov = 0, va = 0, vb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    cov += (ra[i] - ma) * (rb[i] - mb);
    va += (ra[i] - ma) * (ra[i] - ma);
    vb += (rb[i] - mb) * (rb[i] - mb);
  }
  return cov / std::sqrt(va * vb);
}

TEST(Spearman, RanksAgreementWithTies) {
  EXPECT_DOUBLE_EQ(Spearman({1, 2, 3, 4}, {10, 20, 30, 40}), 1.0);
  EXPECT_DOUBLE_EQ(Spearman({1, 2, 3, 4}, {9, 3, 2, 1}), -1.0);
  // Monotone but not linear: ranks alone count.
  EXPECT_DOUBLE_EQ(Spearman({1, 2, 3, 4, 5}, {1, 10, 100, 1000, 10000}), 1.0);
  // One swapped pair of five: 1 - 6 * 2 / (5 * 24).
  EXPECT_NEAR(Spearman({1, 2, 3, 4, 5}, {1, 3, 2, 4, 5}), 0.9, 1e-12);
  EXPECT_EQ(Ranks({5, 1, 5, 3}), (std::vector<double>{3.5, 1, 3.5, 2}));
}

// Difficulty rises through the designed stages and peaks at the last of them.
TEST(StoredRatings, DifficultyRisesWithTheStageNumber) {
  std::vector<double> numbers, difficulty;
  for (int stage = 2; stage <= 49; ++stage) {
    numbers.push_back(stage);
    difficulty.push_back(StageSolutions[stage].Rating.Difficulty);
  }
  EXPECT_GE(Spearman(numbers, difficulty), 0.85);
  for (int stage = 2; stage < 49; ++stage)
    EXPECT_LT(StageSolutions[stage].Rating.Difficulty, StageSolutions[49].Rating.Difficulty) << stage;
}

// Pressing one arrow over and over is the answer of only a few stages.
TEST(StoredRatings, FewStagesAreOneArrowPressedOverAndOver) {
  std::vector<int> repeating;
  for (int stage = 1; stage <= StageCount; ++stage)
    if (StageSolutions[stage].Rating.AllRepeat) repeating.push_back(stage);
  EXPECT_LE(repeating.size(), 5u) << ::testing::PrintToString(repeating);
}

}  // namespace
