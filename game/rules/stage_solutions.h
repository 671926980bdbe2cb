// The fewest presses of every built-in stage, one shortest solution and
// how hard it plays, found by muruka2-solve --rows and kept beside the
// stage table.
#pragma once
#include <cstdint>

#include "game/rules/stage_table.h"

// How hard the stage plays (RateStage with default limits but reachable
// boards counted up to RatingMaxReachable, players seeded 1, RatingTries
// tries each).
struct TStoredRating {
  int64_t Reachable;   // boards within the fewest presses; cap + 1 when over it
  int64_t Shortest;    // shortest solutions; 1001 when over the cap
  bool AllRepeat;      // every shortest one presses one cell 4+ times in a row
  int32_t RandomWins;  // tries cleared by the random player
  int32_t GreedyWins;  // tries cleared by the safe greedy player
  double Difficulty;   // Difficulty(), to two decimals
};

struct TStageSolution {
  int32_t Presses;    // fewest presses, each made once everything has settled
  const char* Cells;  // one shortest solution: board cells "(c,r) (c,r) ..."
  TStoredRating Rating;
};

// Each player's tries for a stage's stored rating: the late stages are
// held to shares too small for 200 tries to show.
constexpr int32_t RatingTries(int32_t stage) { return stage >= 31 && stage <= 49 ? 1000 : 200; }
// Past this many boards a stage is vast to think through either way, and
// counting on would cost the tests minutes.
constexpr int64_t RatingMaxReachable = 20000;

// [1..StageCount]; [0] unused. Read-only data for the stage tests and the
// solver's users; nothing in play reads it.
extern const TStageSolution StageSolutions[StageCount + 1];
