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

// Draws the whole play frame around its rules, called exactly where the
// frame draws: each drop before it moves (DrawDrop), then every board cell
// in board order (DrawBoardCell), a dissolving cell before StepDissolve
// counts its frame.
class TPlayPainter : public TDropPainter {
 public:
  virtual void DrawBoardCell(int col, int row, char digit) = 0;
};

// The block of scene 3: resets play state, raises StageReached, builds the
// board from the stage string of Stage, Scene := scStageIntro. Stage must be
// 0..StageCount (0 with a 216-character EditStage).
void StartStage(TGameState& GameState);

// One frame's move of a drop at pixel (x, y) heading dir, Speed pixels.
void MoveDrop(int dir, int speed, int32_t& x, int32_t& y);

// The cell a drop at pixel (x, y) heading dir reaches: the one under its
// leading edge.
void ReachedCell(int32_t x, int32_t y, int dir, int& col, int& row);

// True while any of the four slots holds a drop (DropDir not 0): the speed
// keys wait until all are free, and play settles only once none is left.
bool AnyDropLive(const TGameState& GameState);

// The press on an arrow under MouseX/MouseY (any button).
void LaunchDrop(TGameState& GameState);

// Moves every live drop (slots 1..4 in order) and resolves what it reaches.
void StepDrops(TGameState& GameState, TDropPainter* painter);

// One frame of dissolve for a cell holding "8" (after it was drawn).
void StepDissolve(TGameState& GameState, int col, int row);

// The board pass: every cell, row 0..13 and in each row column 0..19, to
// the painter (may be null); each "8" then to StepDissolve.
void DrawBoard(TGameState& GameState, TPlayPainter* painter);

// The play frame up to its overlays, one path for everyone: free slots
// after an outcome, StepDrops, DrawBoard, AnimTick. The game passes its
// painter; the solver and the fuzzer pass none and get the same state.
void PlayFrameRules(TGameState& GameState, TPlayPainter* painter = nullptr);
