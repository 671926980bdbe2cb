// The fewest presses of every built-in stage and one shortest solution,
// found by muruka2-solve and kept beside the stage table.
#pragma once
#include <cstdint>

#include "app/game_state.h"

struct TStageSolution {
  int32_t Presses;    // fewest presses, each made once everything has settled
  const char* Cells;  // one shortest solution: board cells "(c,r) (c,r) ..."
};

// [1..StageCount]; [0] unused. Read-only data for the stage tests and the
// solver's users; nothing in play reads it.
extern const TStageSolution StageSolutions[StageCount + 1];
