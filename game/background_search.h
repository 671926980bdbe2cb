// A solver search run off the frame (presses while drops fly counted), for the hint (H), the watch (F6) and
// the editor's check (F5): the backend runs it on a worker thread in the
// game, in slices between frames in the page, and to its end at once in
// replays, so frames never wait and a replay gets the same answer at the
// same frame.
#pragma once
#include <memory>
#include <optional>

#include "game/rules/play_state.h"
#include "game/rules/solver/stage_search.h"

class TBackend;
class TSearchJob;

// Boards and work only, never wall time, so the answer does not depend on
// the machine. Room for every built-in stage from any board seen in play,
// in a few tens of megabytes.
constexpr TSearchLimits BackgroundSearchLimits{200000, 0, 0};
// The timed search below the settled answer (presses while drops fly):
// every frame is a state, so it stops early on a large board (a few tenths
// of a second of work) and the settled answer stands.
constexpr TSearchLimits BackgroundTimedLimits{20000, 1000000, 0};

class TBackgroundSearch {
 public:
  explicit TBackgroundSearch(TBackend& backend) : backend_(backend) {}
  ~TBackgroundSearch() { Cancel(); }
  TBackgroundSearch(const TBackgroundSearch&) = delete;
  TBackgroundSearch& operator=(const TBackgroundSearch&) = delete;

  TSearchLimits Limits = BackgroundSearchLimits;
  TSearchLimits TimedLimits = BackgroundTimedLimits;

  // Searches from a settled state (SettleStart, SettlePlay, PlayPress); a
  // search under way is cancelled first.
  void Start(const TPressResult& from);
  // From the play state of a game: what its drops and dissolves come to
  // with no further press (played out here: cheap when no drop flies).
  void StartFromPlay(const TPlayState& play);
  // Forgets the search under way; its answer is never taken.
  void Cancel();

  // A search was started and its answer not yet taken.
  bool Busy() const { return job_ != nullptr; }
  // The answer once the search has ended, handed out once; empty while it
  // runs and when none was started. A search that ran out of memory gave
  // up (Unknown).
  std::optional<TSearchResult> TakeAnswer();

 private:
  TBackend& backend_;
  std::shared_ptr<TSearchJob> job_;
};
