// Fewest presses for a stage, found by playing the game's own rules: a press
// is one launch on an arrow, then frames until every drop has stopped and
// every hit target has dissolved.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TCell {
  int Col = 0, Row = 0;
  bool operator==(const TCell&) const = default;
};

struct TSearchLimits {
  int64_t MaxBoards = 1000000;  // distinct settled boards kept; 0 = no limit
  double MaxSeconds = 0;        // wall time; 0 = no limit
};

enum class TSearchVerdict { Solved, Unsolvable, Unknown };

struct TSearchResult {
  TSearchVerdict Verdict = TSearchVerdict::Unknown;
  int Presses = 0;                 // fewest presses when Solved
  std::vector<TCell> Solution;     // one shortest solution when Solved
  int64_t BoardsExplored = 0;      // settled boards expanded
  int64_t BoardsSeen = 0;          // distinct settled boards met
  // Presses that dissolved more than one target. The search's bound (targets
  // left) relies on there being none; any found makes the verdict Unknown.
  int64_t MultiHitPresses = 0;
  // Presses after which play never settled within the frame cap (dead ends).
  int64_t EndlessPresses = 0;
};

// What one press did, once everything settled.
struct TPressResult {
  enum TKind { Settled, Failed, Cleared, Endless } Kind = Settled;
  std::string Board;        // the 280-character board after the press
  int32_t TargetsLeft = 0;
};

// The settled board a stage string starts from (stage start through the
// game's StartStage, then frames until any "8" from a stage file is gone).
// Called once per search; never throws for a 216-character string.
TPressResult SettleStart(const std::string& stage);

// One press on board cell `cell` of a settled board, played to the end with
// the game's rules. Called for every arrow of every expanded board.
TPressResult PlayPress(const std::string& board, int32_t targetsLeft, TCell cell);

// A* over settled boards with the targets left as bound. Called by the
// command line and the stage tests; `stage` must be 216 characters.
TSearchResult SolveStageString(const std::string& stage, const TSearchLimits& limits);

// "(c,r) (c,r) ..." for a list of cells.
std::string FormatCells(const std::vector<TCell>& cells);

// Parses the "(c,r) ..." form back; throws std::invalid_argument on junk.
std::vector<TCell> ParseCells(const std::string& text);
