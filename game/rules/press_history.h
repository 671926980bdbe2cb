// The presses of one attempt at a stage: each launch press is counted and
// remembered, so that it can be taken back. Pure, like the rules it wraps.
#pragma once
#include "app/game_state.h"

// LaunchDrop, and when it launched a drop (an arrow under the pointer and a
// free slot) the press counts: the state just before it becomes an undo
// step, Presses grows and the hint goes. True when a drop was launched.
bool LaunchPress(TGameState& GameState);

// Takes the most recent launch press back: the play state returns to what
// it was just before it, drops in flight, outcome and burst included. Only
// while the stage is not cleared. False, changing nothing, when there is
// nothing to take back.
bool UndoPress(TGameState& GameState);

// The hint on show (mark, dead end, gave up) and any search under way are
// forgotten.
void ClearHint(TGameState& GameState);

// A new attempt (StartStage): no presses, nothing to undo, no hint, no
// watch, no new record. The records and the assist line's switch stay.
void ForgetAttempt(TGameState& GameState);
