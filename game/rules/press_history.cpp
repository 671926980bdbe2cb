/*
 * Wraps LaunchDrop with a stack of full play states: a press that launches pushes the state from
 * before it, and Undo pops the newest.
 */
#include "game/rules/press_history.h"

#include <algorithm>
#include <iterator>

#include "game/rules/drop_rules.h"

namespace {

int LiveDrops(const TPlayState& play) {
  return int(std::count_if(std::begin(play.DropDir) + 1, std::end(play.DropDir),
                           [](int32_t d) { return d != DirNone; }));
}

}  // namespace

bool TPressHistory::Launch(TPlayState& play, int32_t x, int32_t y) {
  // Taken before every press, kept only for one that launched.
  TUndoStep before{play, Presses};
  const int live = LiveDrops(play);
  LaunchDrop(play, x, y);
  // LaunchDrop reports nothing, so a higher count of live drops is the sign that one flew.
  if (LiveDrops(play) == live) return false;
  Steps.push_back(std::move(before));
  Presses += 1;
  return true;
}

bool TPressHistory::Undo(TPlayState& play) {
  if (play.Outcome == ocCleared || Steps.empty()) return false;
  TPlayState restored = std::move(Steps.back().Play);
  restored.Speed = play.Speed;
  restored.AnimTick = play.AnimTick;
  restored.PendingSound = play.PendingSound;
  play = std::move(restored);
  // Read before pop_back destroys the step.
  Presses = Steps.back().Presses;
  Steps.pop_back();
  return true;
}

void TPressHistory::Forget() {
  Steps.clear();
  Presses = 0;
}
