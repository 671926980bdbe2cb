// What the tiles of a stage do in its shortest solutions, and the targets a
// first press takes for free: the measures of a stage with no scatter.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/rules/solver/rating.h"

// The tiles of the stage (every cell not "0"), and those that no shortest
// solution given presses, pushes, stops a drop at or dissolves. A tile is
// followed as it is pushed about.
struct TTileJobs {
  int Tiles = 0;
  int Idle = 0;
};

// The settled shortest solutions of a stage: every press sequence of
// `presses` presses that clears it, at most `cap` of them (Capped then).
struct TShortestSolutions {
  std::vector<std::vector<TCell>> Solutions;
  bool Capped = false;
};
TShortestSolutions ShortestSolutions(TPressGraph& graph, int presses, size_t cap);

// Over solutions pressed once the board has settled (empty waits) or with
// their timing (waits per press, as TSearchResult gives them).
TTileJobs TileJobs(const std::string& stage, const std::vector<std::vector<TCell>>& solutions,
                   const std::vector<std::vector<int32_t>>& waits = {});

// The targets that one first press dissolves while the stage can still be
// cleared in `fewest` - 1 presses (settled presses, each search within
// `limits`).
int FreeShots(TPressGraph& graph, int fewest, const TSearchLimits& limits);
