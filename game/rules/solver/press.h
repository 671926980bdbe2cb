// The solver's moves: one press on a settled board, played to its end with
// the game's own play step. A board is settled when no drop flies and no
// target dissolves; the searches, the players and the hints all move from
// settled board to settled board.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/rules/play_state.h"

// A board cell, col 0..19 and row 0..13 (the stage's cells are 1..18, 1..12).
struct TCell {
  int Col = 0, Row = 0;
  bool operator==(const TCell&) const = default;
};

// A settled play state, or how play ended before it settled.
struct TPressResult {
  enum TKind {
    Settled,  // nothing in flight, nothing dissolving, the stage still open
    Failed,   // the stage failed
    Cleared,  // the last target dissolved
    Endless,  // still in play after a cap of frames: a drop circling
  } Kind = Settled;
  std::string Board;         // the 280-character board as play left it
  int32_t TargetsLeft = 0;
  int64_t Frames = 0;        // play frames it took: the work a press costs
};

// The settled board a stage string starts from: the game's StartStage, then
// frames until any "8" from a stage file has dissolved. `stage` must be 216
// characters; never throws.
TPressResult SettleStart(const std::string& stage);

// The settled board a game in progress comes to with no further press: its
// drops fly on and its targets dissolve (mid-stage hints start from here).
// A decided outcome is returned as Failed or Cleared at once.
TPressResult SettlePlay(const TPlayState& play);

// One press on board cell `cell` of a settled board, played until it has
// settled again. A press on anything but an arrow leaves the board as it is.
TPressResult PlayPress(const std::string& board, int32_t targetsLeft, TCell cell);

// The cells holding an arrow, in board order: every press worth trying.
std::vector<TCell> ArrowCells(const std::string& board);

// What a stage string lacks for a search to be worth running.
enum class TStageLack { None, NoTarget, NoArrow };
// NoTarget: no "7" nor "8"; NoArrow: targets but no "2".."5".
TStageLack StageLack(const std::string& stage);

// "(c,r) (c,r) ..." for a list of cells.
std::string FormatCells(const std::vector<TCell>& cells);

// Parses the "(c,r) ..." form back; throws std::invalid_argument on junk.
std::vector<TCell> ParseCells(const std::string& text);
