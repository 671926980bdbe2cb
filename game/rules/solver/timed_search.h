// Fewest presses when a press may come at any frame while drops fly (up to
// the four slots), at speed 1, the slowest and so the most time to press.
// Rounds of A* over whole play states, frame by frame, with the game's own
// play step: waiting a frame costs no press, a press costs one; round n keeps
// only the states that may still clear in n presses (each drop dissolves at
// most one target). Exact and reproducible within the limits on states and
// work.
#pragma once
#include <atomic>
#include <deque>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/rules/play_state.h"
#include "game/rules/solver/stage_search.h"

// The speed the timed search plays at.
constexpr int32_t TimedSpeed = 1;

// The search as an object, like TStageSearch: run at once, stepped in
// slices of work, or on a worker; the same start and limits always give the
// same answer. With a settled answer Solved, only shorter timed roads are
// looked for: with none found its solution is the answer, timed; at a limit
// too, then with AtLeast below Presses (the fewest lies between them).
class TTimedSearch {
 public:
  explicit TTimedSearch(const TSearchLimits& limits);
  TTimedSearch(const TTimedSearch&) = delete;
  TTimedSearch& operator=(const TTimedSearch&) = delete;

  // From a settled state and the settled search's answer for it; once.
  void Begin(const TPressResult& start, const TSearchResult& settled);
  // Plays on until at least `work` more frames are spent or the search has
  // ended (at least one state while it runs). True once done.
  bool Step(int64_t work);
  void Run();
  // Asks a running Step or Run to end with Unknown; from any thread.
  void Stop() { stopRequested_.store(true, std::memory_order_relaxed); }
  bool Done() const { return done_.load(std::memory_order_acquire); }
  const TSearchResult& Result() const { return result_; }

 private:
  struct TNode {
    std::string Key;
    int64_t Parent;
    TCell Move;      // the press that made this state; Col -1: settling, no press
    int64_t Frames;  // frames played from the parent's state before it
    int G;
  };
  struct TOpen {
    int F, G;
    int64_t Seq, Node, GoalFrames;  // GoalFrames >= 0: cleared that many frames on
    // Lowest F first, a clear before anything else of its F, then the
    // deepest, then the oldest.
    bool operator<(const TOpen& o) const {
      if (F != o.F) return F > o.F;
      if ((GoalFrames >= 0) != (o.GoalFrames >= 0)) return GoalFrames < 0;
      if (G != o.G) return G < o.G;
      return Seq > o.Seq;
    }
  };

  bool OverLimits() const;
  void ExpandNext();
  void Push(int f, int g, int64_t node, int64_t goalFrames);
  void Add(const TPlayState& play, int64_t parent, TCell move, int64_t frames, int g, bool settling);
  void Expand(int64_t index);
  void Found(int64_t index, int64_t goalFrames);
  void Settle(bool exhausted);
  void BeginRound();
  void Finish();

  TSearchLimits limits_;
  TPressResult start_;
  TSearchResult settled_;
  int bound_ = 0;
  int cutoff_ = 0;     // the presses this round allows
  bool cut_ = false;   // a state of this round needed more
  TSearchResult result_;
  std::atomic<bool> done_{false};
  std::atomic<bool> stopRequested_{false};
  std::deque<TNode> nodes_;
  std::unordered_map<std::string_view, int64_t> bestNode_;
  std::priority_queue<TOpen> open_;
  int64_t seq_ = 0;
};

// The fewest presses from a stage string (216 characters) with quick presses
// counted, given the settled search's answer for it. Result.Waits holds the
// timing; the fewest is exact when Result.AtLeast equals Result.Presses.
TSearchResult SolveTimedStage(const std::string& stage, const TSearchResult& settled, const TSearchLimits& limits);

// The same from a game in progress (its drops may still fly); the search
// plays on at speed 1 whatever the game's speed.
TSearchResult SolveTimedFrom(const TPlayState& play, const TSearchResult& settled, const TSearchLimits& limits);

// Plays a timed solution (Solution with Waits) from a play state at speed
// 1, as a player pressing each cell and waiting its frames would: the
// outcome it ends in (ocCleared for a right one) and the presses the game
// took (a press on no arrow or with no slot free is not taken).
struct TTimedReplay {
  int32_t Outcome = ocPlaying;
  int Taken = 0;
};
TTimedReplay ReplayTimed(const TPlayState& from, const std::vector<TCell>& cells, const std::vector<int32_t>& waits);
