#include <gtest/gtest.h>

#include <string>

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

}  // namespace
