// Fewest presses when a press may come at any frame while drops fly (up to
// the four slots), at speed 1, the slowest and so the most time to press.
// A* over whole play states, frame by frame, with the game's own play step:
// waiting a frame costs no press, a press costs one. Exact and reproducible
// within the limits on states and work.
#pragma once
#include <string>

#include "game/rules/play_state.h"
#include "game/rules/solver/stage_search.h"

// The speed the timed search plays at.
constexpr int32_t TimedSpeed = 1;

// The fewest presses from a stage string (216 characters) with quick presses
// counted. `settled` is the settled search's answer for the same start:
// when Solved, only shorter timed roads are looked for, and with none found
// its solution is the answer, timed. Result.Waits holds the timing,
// Result.AtLeast what is proven even when a limit stopped the search.
TSearchResult SolveTimedStage(const std::string& stage, const TSearchResult& settled, const TSearchLimits& limits);

// The same from a game in progress (its drops may still fly); the search
// plays on at speed 1 whatever the game's speed.
TSearchResult SolveTimedFrom(const TPlayState& play, const TSearchResult& settled, const TSearchLimits& limits);

// Plays a timed solution (Solution with Waits) from a play state at speed
// 1, as a player pressing each cell and waiting its frames would: the
// outcome it ends in (ocCleared for a right one) and the presses the game
// took (a press on no arrow or with no slot free is not taken).
struct TTimedReplay {
  int32_t Outcome = ocPlaying;
  int Taken = 0;
};
TTimedReplay ReplayTimed(const TPlayState& from, const std::vector<TCell>& cells, const std::vector<int32_t>& waits);
