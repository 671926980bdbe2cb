// The watch (F6 in a test play): the hint's search finds a shortest solution
// from the board on the screen, and the game plays it as a player would,
// each press on its frame at speed 1 (some while drops still fly).
#include <string>

#include "game/game.h"
#include "game/rules/drop_rules.h"
#include "game/rules/solver/timed_search.h"
#include "game/attempt.h"

void TGame::WatchKey() {
  TGameState& gs = GameState;
  if (gs.Play.Outcome != ocPlaying) return;
  Search.Cancel();
  ClearHint(gs);
  gs.Watching = true;
  gs.WatchPresses.clear();
  gs.WatchFramesLeft = 0;
}

void TGame::WatchStep() {
  TGameState& gs = GameState;
  if (!gs.Watching) return;
  if (gs.Play.Outcome != ocPlaying) {
    StopWatch();
    return;
  }
  if (gs.HintSearching) return;
  if (gs.WatchFramesLeft > 0 && --gs.WatchFramesLeft > 0) return;
  if (gs.WatchPresses.empty()) {
    if (!Settled(gs.Play)) return;
    // The answer comes to TakeHintAnswer, which hands the presses over.
    gs.HintSearching = true;
    Search.StartFromPlay(gs.Play);
    return;
  }
  // The timing holds at the speed the search played (nothing flies yet:
  // the search starts from a settled board).
  if (gs.Play.Speed != TimedSpeed && !AnyDropLive(gs.Play)) {
    if (gs.WatchSpeed == 0) gs.WatchSpeed = gs.Play.Speed;
    gs.Play.Speed = TimedSpeed;
  }
  // Presses due on the same frame all go now.
  while (!gs.WatchPresses.empty() && gs.WatchFramesLeft == 0) {
    const TGameState::TWatchPress next = gs.WatchPresses.front();
    gs.WatchPresses.erase(gs.WatchPresses.begin());
    // The press of a player pointing at the cell's middle; the pointer
    // stays where it is.
    if (!LaunchPress(gs, next.Col * CellPixels + CellPixels / 2, next.Row * CellPixels + CellPixels / 2))
      return StopWatch();
    gs.WatchFramesLeft = next.Wait;
  }
}

void TGame::StopWatch() {
  TGameState& gs = GameState;
  if (gs.Watching && gs.HintSearching) {
    Search.Cancel();
    gs.HintSearching = false;
  }
  gs.Watching = false;
  gs.WatchPresses.clear();
  gs.WatchFramesLeft = 0;
  // Back to the player's speed once nothing flies (the speed keys' rule).
  if (gs.WatchSpeed != 0 && !AnyDropLive(gs.Play)) {
    gs.Play.Speed = gs.WatchSpeed;
    gs.WatchSpeed = 0;
  }
}
