// The watch (F6 in a test play): the hint's search finds a shortest solution
// from the board on the screen, and the game plays it as a player would,
// one press each time the board has settled.
#include <string>

#include "game/game.h"
#include "game/rules/drop_rules.h"
#include "game/attempt.h"

void TGame::WatchKey() {
  TGameState& gs = GameState;
  if (gs.Play.Outcome != ocPlaying) return;
  Search.Cancel();
  ClearHint(gs);
  gs.Watching = true;
  gs.WatchPresses.clear();
}

void TGame::WatchStep() {
  TGameState& gs = GameState;
  if (!gs.Watching) return;
  if (gs.Play.Outcome != ocPlaying) {
    StopWatch();
    return;
  }
  if (gs.HintSearching || !Settled(gs.Play)) return;
  if (gs.WatchPresses.empty()) {
    // The answer comes to TakeHintAnswer, which hands the presses over.
    gs.HintSearching = true;
    Search.StartFromPlay(gs.Play);
    return;
  }
  const TGameState::TWatchPress next = gs.WatchPresses.front();
  gs.WatchPresses.erase(gs.WatchPresses.begin());
  // The press of a player pointing at the cell's middle; the pointer stays
  // where it is.
  const bool launched = LaunchPress(gs, next.Col * CellPixels + CellPixels / 2, next.Row * CellPixels + CellPixels / 2);
  if (!launched) StopWatch();
}

void TGame::StopWatch() {
  TGameState& gs = GameState;
  if (gs.Watching && gs.HintSearching) {
    Search.Cancel();
    gs.HintSearching = false;
  }
  gs.Watching = false;
  gs.WatchPresses.clear();
}
