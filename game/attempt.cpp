#include "game/attempt.h"

#include <algorithm>

#include "game/rules/drop_rules.h"

namespace {
// The last stage plays at the top speed whatever was chosen before.
constexpr int32_t LastStageSpeed = 9;
}  // namespace

void StartStage(TGameState& gs) {
  // No stage lies beyond the last: a start there (the restart
  // key in the ending) plays the last stage again.
  if (gs.Stage > StageCount) gs.Stage = StageCount;
  if (gs.Stage > gs.StageReached) gs.StageReached = gs.Stage;
  if (gs.Stage == StageCount) gs.Play.Speed = LastStageSpeed;
  gs.Clock = 0;
  gs.Scene = scStageIntro;
  StartPlay(gs.Play, StageString(gs, gs.Stage));
  ForgetAttempt(gs);
}

void OpenNextStage(TGameState& gs) {
  if (gs.Stage >= 1 && gs.Stage < StageCount) gs.StageReached = std::max(gs.StageReached, gs.Stage + 1);
}

bool LaunchPress(TGameState& gs, int32_t x, int32_t y) {
  if (!gs.PressHistory.Launch(gs.Play, x, y)) return false;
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
  gs.WatchFramesLeft = 0;
  if (gs.WatchSpeed != 0) gs.Play.Speed = gs.WatchSpeed;
  gs.WatchSpeed = 0;
  gs.PressHistory.Forget();
  gs.NewRecord = false;
  ClearHint(gs);
}
