// The rules of play: stage start, launching drops, moving them, dissolving
// targets. Pure: no surface, no sound device, no scenes; the solver and the
// fuzzer run the very same code as the game.
#pragma once
#include <string>

#include "game/rules/play_state.h"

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

// A new attempt at a stage string: the outcome open, no drop, no banner,
// the targets ("7") counted, every dissolve count 0, the board built; queues
// SndStageStart. Speed, AnimTick and the burst stay as they are.
void StartPlay(TPlayState& play, const std::string& stage);

// One frame's move of a drop at pixel (x, y) heading dir, speed pixels.
void MoveDrop(int dir, int speed, int32_t& x, int32_t& y);

// The cell a drop at pixel (x, y) heading dir reaches: the one under its
// leading edge.
void ReachedCell(int32_t x, int32_t y, int dir, int& col, int& row);

// True while any of the four slots holds a drop (DropDir not 0): the speed
// keys wait until all are free, and play settles only once none is left.
bool AnyDropLive(const TPlayState& play);

// Settled: no drop flies and no target dissolves. The solver moves from
// settled board to settled board; the watch presses only then.
bool Settled(const TPlayState& play);

// A press at pixel (x, y) (any button): an arrow there, while the stage is
// played, launches a drop into the first free slot and queues SndPop; with
// no slot free nothing flies and nothing sounds.
void LaunchDrop(TPlayState& play, int32_t x, int32_t y);

// Moves every live drop (slots 1..4 in order) and resolves what it reaches.
void StepDrops(TPlayState& play, TDropPainter* painter);

// One frame of dissolve for a cell holding "8" (after it was drawn); the
// last target's end clears the stage.
void StepDissolve(TPlayState& play, int col, int row);

// The board pass, which draws and dissolves in one walk: every cell, row
// 0..13 and in each row column 0..19, to the painter (may be null); each
// "8" then counts its dissolve on (StepDissolve).
void DrawBoardAndDissolve(TPlayState& play, TPlayPainter* painter);

// The play frame up to its overlays, one path for everyone: free slots
// after an outcome, StepDrops, DrawBoardAndDissolve, AnimTick. The game
// passes its painter; the solver and the fuzzer pass none and get the same
// state.
void PlayFrameRules(TPlayState& play, TPlayPainter* painter = nullptr);
