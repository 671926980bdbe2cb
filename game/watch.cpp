// The watch (F6 in a test play): the hint's search finds a shortest solution
// from the board on the screen, and the game plays it as a player would,
// one press each time the board has settled.
#include <string>

#include "app/form1.h"
#include "game/rules/drop_rules.h"
#include "game/rules/press_history.h"

namespace {

// As the solver moves: nothing flies, nothing dissolves.
bool Settled(const TGameState& gs) { return !AnyDropLive(gs) && gs.Board.find('8') == std::string::npos; }

}  // namespace

void TForm1::WatchKey() {
  TGameState& gs = GameState;
  if (gs.Outcome != ocPlaying) return;
  HintSearch.Cancel();
  ClearHint(gs);
  gs.Watching = true;
  gs.WatchPresses.clear();
}

void TForm1::WatchStep() {
  TGameState& gs = GameState;
  if (!gs.Watching) return;
  if (gs.Outcome != ocPlaying) {
    StopWatch();
    return;
  }
  if (gs.HintSearching || !Settled(gs)) return;
  if (gs.WatchPresses.empty()) {
    // The answer comes to TakeHintAnswer, which hands the presses over.
    gs.HintSearching = true;
    HintSearch.StartFromPlay(gs);
    return;
  }
  const TGameState::TWatchPress next = gs.WatchPresses.front();
  gs.WatchPresses.erase(gs.WatchPresses.begin());
  // The press of a player pointing at the cell; the pointer stays where it is.
  const int32_t mouseX = gs.MouseX, mouseY = gs.MouseY;
  gs.MouseX = next.Col * 32 + 16;
  gs.MouseY = next.Row * 32 + 16;
  const bool launched = LaunchPress(gs);
  gs.MouseX = mouseX;
  gs.MouseY = mouseY;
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
