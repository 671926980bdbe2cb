#include "game/rules/press_history.h"

#include <algorithm>
#include <iterator>

#include "game/rules/drop_rules.h"

namespace {

int LiveDrops(const TGameState& gs) {
  return int(std::count_if(std::begin(gs.DropDir) + 1, std::end(gs.DropDir), [](int32_t d) { return d != 0; }));
}

// The fields an undo step keeps, from the game to a step and back: both
// records name them alike.
template <class TFrom, class TTo>
void CopyPlayFields(const TFrom& from, TTo& to) {
  to.Board = from.Board;
  to.TargetsLeft = from.TargetsLeft;
  std::copy(&from.DissolveTick[0][0], &from.DissolveTick[0][0] + sizeof from.DissolveTick / sizeof(int32_t),
            &to.DissolveTick[0][0]);
  std::copy(std::begin(from.DropX), std::end(from.DropX), std::begin(to.DropX));
  std::copy(std::begin(from.DropY), std::end(from.DropY), std::begin(to.DropY));
  std::copy(std::begin(from.DropDir), std::end(from.DropDir), std::begin(to.DropDir));
  to.Outcome = from.Outcome;
  to.BurstX = from.BurstX;
  to.BurstY = from.BurstY;
  to.BannerSize = from.BannerSize;
  to.Presses = from.Presses;
}

}  // namespace

bool LaunchPress(TGameState& gs) {
  // Taken before every press, kept only for one that launched.
  TUndoStep before;
  CopyPlayFields(gs, before);
  const int live = LiveDrops(gs);
  LaunchDrop(gs);
  if (LiveDrops(gs) == live) return false;
  gs.UndoSteps.push_back(std::move(before));
  gs.Presses += 1;
  ClearHint(gs);
  return true;
}

bool UndoPress(TGameState& gs) {
  if (gs.Outcome == ocCleared || gs.UndoSteps.empty()) return false;
  CopyPlayFields(gs.UndoSteps.back(), gs);
  gs.UndoSteps.pop_back();
  ClearHint(gs);
  return true;
}

void ClearHint(TGameState& gs) {
  gs.HintCol = 0;
  gs.HintRow = 0;
  gs.HintClock = 0;
  gs.HintSearching = false;
  gs.HintDeadEnd = false;
  gs.HintGaveUp = false;
}

void ForgetAttempt(TGameState& gs) {
  gs.Watching = false;
  gs.WatchPresses.clear();
  gs.UndoSteps.clear();
  gs.Presses = 0;
  gs.NewRecord = false;
  ClearHint(gs);
}
