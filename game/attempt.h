// An attempt at the stage on the screen: its start (scene 3), its counted
// launch presses, and the assists that go with it.
#pragma once
#include <cstdint>

#include "game/game_state.h"

// The block of scene 3: raises StageReached, resets the play state and
// builds the board from the stage string of Stage (the last stage at top
// speed), forgets the attempt before it, Scene := scStageIntro. Stage must
// be 0..StageCount (0 with a 216-character EditStage); past the last stage
// it plays the last.
void StartStage(TGameState& GameState);

// The frame in which a built-in stage was cleared: the next stage opens at
// once, not only when it starts, so a player who leaves before Next keeps it.
void OpenNextStage(TGameState& GameState);

// A press at pixel (x, y): the rules' counted launch press; one that
// launched a drop takes the hint away. True when a drop was launched.
bool LaunchPress(TGameState& GameState, int32_t x, int32_t y);

// The hint on show (mark, dead end, gave up) and any search under way are
// forgotten.
void ClearHint(TGameState& GameState);

// A new attempt: no presses, nothing to undo, no hint, no watch, no new
// record. The records and the assist line's switch stay.
void ForgetAttempt(TGameState& GameState);
