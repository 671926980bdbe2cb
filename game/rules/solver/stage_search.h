// Fewest presses from a settled board to a cleared stage, found by playing
// the game's own rules (press.h): A* over settled boards, the targets left
// as its bound. The search is an object that can be run at once, stepped in
// slices of work from a frame, or run on a worker thread; for the same
// start and limits it always takes the same road and gives the same answer.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/rules/solver/press.h"

struct TSearchLimits {
  int64_t MaxBoards = 1000000;  // distinct settled boards kept; 0 = no limit
  int64_t MaxWork = 0;          // play frames spent on presses (the timed search: and presses tried); 0 = no limit
  // Wall time; 0 = no limit. The only limit that is not reproducible: for
  // the command line, never for anything a replay must repeat.
  double MaxSeconds = 0;
};

// Unknown: the search gave up at one of its limits or was stopped, or a
// press dissolved more than one target, so the bound did not hold.
enum class TSearchVerdict { Solved, Unsolvable, Unknown };

struct TSearchResult {
  TSearchVerdict Verdict = TSearchVerdict::Unknown;
  int Presses = 0;                 // fewest presses when Solved
  std::vector<TCell> Solution;     // one shortest solution when Solved; [0] is the hint
  int64_t BoardsExplored = 0;      // settled boards expanded
  int64_t BoardsSeen = 0;          // distinct settled boards met
  int64_t Work = 0;                // play frames spent on presses so far
  // Presses that dissolved more than one target. The search's bound (targets
  // left) relies on there being none; any found makes the verdict Unknown.
  int64_t MultiHitPresses = 0;
  // Presses after which play would never settle (dead ends).
  int64_t EndlessPresses = 0;
  // The timed search (timed_search.h) only: frames to wait at speed 1 after
  // each press of Solution before the next, the last one until the stage
  // clears; and the fewest proven so far, a floor even when it stopped at a
  // limit (Presses when Solved).
  std::vector<int32_t> Waits;
  int AtLeast = 0;
};

class TStageSearch {
 public:
  // From a stage string of 216 characters, its start settled first.
  TStageSearch(const std::string& stage, const TSearchLimits& limits);
  // From a settled state (SettleStart, PlayPress, SettlePlay): Cleared is
  // solved in 0 presses, Failed and Endless are unsolvable.
  TStageSearch(const TPressResult& from, const TSearchLimits& limits);
  TStageSearch(const TStageSearch&) = delete;
  TStageSearch& operator=(const TStageSearch&) = delete;

  // Plays presses until at least `work` more play frames are spent or the
  // search has ended (at least one press while it runs). True once done.
  bool Step(int64_t work);
  // To the end (or a limit, or Stop).
  void Run();
  // Asks a running Step or Run to end with Unknown; from any thread.
  void Stop() { stopRequested_.store(true, std::memory_order_relaxed); }

  // May be asked from any thread: once true, Result is final and the search
  // touches it no more, so a worker's answer can be read without a lock.
  bool Done() const { return done_.load(std::memory_order_acquire); }
  // The answer once Done; before that (on the searching thread), the
  // counters so far.
  const TSearchResult& Result() const { return result_; }

 private:
  struct TNode {
    std::string Key;  // board, then the targets left
    int32_t TargetsLeft;
    int G;
    int64_t Parent;
    TCell Move;
  };
  struct TOpenEntry {
    int F, G;
    int64_t Node;
    // Lowest F first; among equals the deepest, so a straight road is
    // walked at once instead of widening every level.
    bool operator<(const TOpenEntry& o) const {
      if (F != o.F) return F > o.F;
      if (G != o.G) return G < o.G;
      return Node > o.Node;
    }
  };

  void Start(const TPressResult& from);
  void PlayOne();
  bool NextNode();
  void Finish(TSearchVerdict verdict);
  bool OverLimits();
  std::vector<TCell> PathTo(int64_t node, TCell last) const;

  TSearchLimits limits_;
  TSearchResult result_;
  std::atomic<bool> done_{false};
  std::atomic<bool> stopRequested_{false};
  int64_t startedNs_ = 0;

  std::deque<TNode> nodes_;
  std::unordered_map<std::string_view, int64_t> bestNode_;
  std::priority_queue<TOpenEntry> open_;
  // The node being expanded and its presses still to try.
  int64_t expanding_ = -1;
  std::string board_;
  std::vector<TCell> arrows_;
  size_t nextArrow_ = 0;
};

// Runs a whole search: the command line, the tests.
TSearchResult SolveStageString(const std::string& stage, const TSearchLimits& limits);
TSearchResult SolveFrom(const TPressResult& from, const TSearchLimits& limits);
