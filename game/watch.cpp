// The watch (F6 in a test play): the hint's search finds a shortest solution
// from the board on the screen, and the game plays it as a player would,
// one press each time the board has settled.
#include <string>

#include "app/form1.h"
#include "game/rules/drop_rules.h"
#include "game/attempt.h"

void TForm1::WatchKey() {
  TGameState& gs = GameState;
  if (gs.Play.Outcome != ocPlaying) return;
  HintSearch.Cancel();
  ClearHint(gs);
  gs.Watching = true;
  gs.WatchPresses.clear();
}

void TForm1::WatchStep() {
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
    HintSearch.StartFromPlay(gs.Play);
    return;
  }
  const TGameState::TWatchPress next = gs.WatchPresses.front();
  gs.WatchPresses.erase(gs.WatchPresses.begin());
  // The press of a player pointing at the cell's middle; the pointer stays
  // where it is.
  const bool launched = LaunchPress(gs, next.Col * CellPixels + CellPixels / 2, next.Row * CellPixels + CellPixels / 2);
  if (!launched) StopWatch();
}

void TForm1::StopWatch() {
  TGameState& gs = GameState;
  if (gs.Watching && gs.HintSearching) {
    HintSearch.Cancel();
    gs.HintSearching = false;
  }
  gs.Watching = false;
  gs.WatchPresses.clear();
}
