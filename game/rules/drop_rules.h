// The rules of play: stage start, launching drops, moving them, dissolving
// targets. Pure: no surface, no sound device; the solver runs the very same
// code as the game.
#pragma once
#include "app/game_state.h"

// Draws a drop where the previous frame left it (play screen); the rules
// call it from StepDrops before each drop moves. May be null.
class TDropPainter {
 public:
  virtual ~TDropPainter() = default;
  virtual void DrawDrop(int x, int y, int dir) = 0;
};

// The block of scene 3: resets play state, raises StageReached, builds the
// board from the stage string of Stage, Scene := scStageIntro. Stage must be
// 0..StageCount (0 with a 216-character EditStage).
void StartStage(TGameState& GameState);

// The press on an arrow under MouseX/MouseY (any button).
void LaunchDrop(TGameState& GameState);

// Moves every live drop (slots 1..4 in order) and resolves what it reaches.
void StepDrops(TGameState& GameState, TDropPainter* painter);

// One frame of dissolve for a cell holding "8" (after it was drawn).
void StepDissolve(TGameState& GameState, int col, int row);

// The whole play frame without drawing: free slots after an outcome,
// StepDrops, StepDissolve for every "8" in board order, AnimTick.
void PlayFrameRules(TGameState& GameState);
