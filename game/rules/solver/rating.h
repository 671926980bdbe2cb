// How hard a stage is, measured by playing it: the space a player has to
// think through within the fewest presses, the number of shortest roads,
// how forgiving the first press is, and how often two simple seeded players
// clear it. Pure and deterministic: the same stage, limits and seed always
// give the same figures.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/rules/solver/press.h"
#include "game/rules/solver/stage_search.h"

// Settled boards and the presses between them, each press played once and
// kept: the players come back to the same boards try after try. Node 0 is
// the start. Within one graph a board alone names its state, as the
// targets left follow from the targets on it.
class TPressGraph {
 public:
  struct TMove {
    TCell Cell;
    TPressResult::TKind Kind = TPressResult::Settled;
    int32_t TargetsLeft = 0;
    int32_t Next = -1;  // the node reached when Settled, else -1
  };

  // `start` must be Settled.
  explicit TPressGraph(const TPressResult& start);

  int32_t Size() const { return int32_t(nodes_.size()); }
  const std::string& Board(int32_t node) const { return nodes_[size_t(node)].Board; }
  int32_t TargetsLeft(int32_t node) const { return nodes_[size_t(node)].TargetsLeft; }
  // The presses worth trying on a node's board (ArrowCells), in board order.
  size_t PressCount(int32_t node) const { return nodes_[size_t(node)].Arrows.size(); }
  // Press i of a node, played on first use.
  const TMove& Press(int32_t node, size_t i);
  // Every press of a node.
  const std::vector<TMove>& Presses(int32_t node);
  // Play frames spent on presses so far.
  int64_t Work() const { return work_; }

 private:
  struct TNode {
    std::string Board;
    int32_t TargetsLeft;
    std::vector<TCell> Arrows;
    std::vector<TMove> Moves;  // parallel to Arrows; Next -2 until played
    size_t Played = 0;
  };
  int32_t NodeOf(const TPressResult& settled);

  std::deque<TNode> nodes_;
  std::unordered_map<std::string_view, int32_t> index_;
  int64_t work_ = 0;
};

// Distinct settled boards (the start among them) that some presses reach
// without failing or clearing within `presses` presses; counting stops once
// it passes `cap` (then the answer is cap + 1).
int64_t CountReachableBoards(TPressGraph& graph, int presses, int64_t cap);

// The press sequences of exactly `presses` presses that clear the stage
// (none fails or clears before the last): how many there are, saturated at
// `cap` + 1, and whether every one of them presses one cell `run` or more
// times in a row. Meant for `presses` = the fewest.
struct TSolutionCount {
  int64_t Count = 0;
  bool EveryOneRepeats = false;
};
TSolutionCount CountSolutions(TPressGraph& graph, int presses, int64_t cap, int run = 4);

// The presses on the start board, and how many of them leave a stage that
// can still be cleared (a press that fails does not); Unknown ones could
// not be decided within `maxBoards` boards of the graph.
struct TFirstPressShare {
  int Presses = 0;
  int KeepSolvable = 0;
  int Unknown = 0;
};
TFirstPressShare FirstPressShare(TPressGraph& graph, int64_t maxBoards);

// The two seeded players. Each try starts from the start board and makes
// at most `maxPresses` presses; try i draws from its own generator, seeded
// by `seed` and i, so the first n tries of a longer run are the n tries of
// a shorter one.
//  - random: presses an arrow chosen uniformly among all arrows; a failed
//    stage ends the try;
//  - safe greedy: leaves out the presses that fail (or never settle); if a
//    press leaves fewer targets than now, chooses uniformly among those that
//    leave the fewest, else among those that change the board; the try ends
//    when no press is left.
// Both give the number of tries that cleared the stage.
int PlayRandomTries(TPressGraph& graph, int maxPresses, int tries, uint64_t seed);
int PlayGreedyTries(TPressGraph& graph, int maxPresses, int tries, uint64_t seed);

struct TRatingLimits {
  TSearchLimits Search;          // the exact search for the fewest presses
  int64_t MaxReachable = 100000;
  int64_t MaxSolutions = 1000;
  int64_t MaxFirstPressBoards = 2000000;
  int Tries = 200;
  uint64_t Seed = 1;
};

struct TStageRating {
  TSearchVerdict Verdict = TSearchVerdict::Unknown;
  int Presses = 0;                   // fewest, when Solved
  int64_t BoardsExplored = 0;        // by the exact search
  int64_t ReachableBoards = 0;       // within the fewest presses; cap + 1 when over
  int64_t ShortestSolutions = 0;     // cap + 1 when over
  bool EveryShortestRepeats = false; // each presses one cell four or more times in a row
  TFirstPressShare FirstPresses;
  int Tries = 0;
  int PressLimit = 0;                // per try: 3 x fewest + 5
  int RandomWins = 0;
  int GreedyWins = 0;
};

// Every measure of a stage string (216 characters). Only a Solved stage
// gets more than its verdict and boards explored.
TStageRating RateStage(const std::string& stage, const TRatingLimits& limits);

// One number from the measures, higher for harder stages: the space within
// the fewest presses, how rarely each player clears it, the fewest presses,
// how few shortest roads there are and how few first presses are safe.
double Difficulty(const TStageRating& rating);
