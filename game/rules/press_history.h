// The presses of one attempt at a stage: each launch press is counted and
// the play state just before it kept, so that it can be taken back. Pure,
// like the rules it wraps.
#pragma once
#include <cstdint>
#include <vector>

#include "game/rules/play_state.h"

// The play state just before a launch press, and the presses counted then.
struct TUndoStep {
  TPlayState Play;
  int32_t Presses = 0;
};

class TPressHistory {
 public:
  // LaunchDrop at pixel (x, y); when it launched a drop (an arrow there and
  // a free slot) the press counts and the state just before it becomes an
  // undo step. True when a drop was launched.
  bool Launch(TPlayState& play, int32_t x, int32_t y);

  // Takes the most recent launch press back: the play state returns to what
  // it was just before it, drops in flight, outcome, burst and banner
  // included; the speed, the animation's phase and the queued sound stay,
  // as they belong to the moment. Only while the stage is not cleared.
  // False, changing nothing, when there is nothing to take back.
  bool Undo(TPlayState& play);

  // A new attempt: no presses, nothing to undo.
  void Forget();

  int32_t Presses = 0;           // launch presses of this attempt
  std::vector<TUndoStep> Steps;  // one per launch press not yet undone, oldest first
};
