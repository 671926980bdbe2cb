// The mouse handlers: the move stores the pointer for every scene; the
// scenes' hover and press blocks follow in scene order.
#include "app/form1.h"

void TForm1::DXDraw1MouseMove(TShiftState, int X, int Y) {
  Game.HideKeyCursor(X, Y);
  Game.GameState.MouseX = X;
  Game.GameState.MouseY = Y;
  Game.SceneHovers(X, Y);
}

void TForm1::DXDraw1MouseDown(TMouseButton Button, TShiftState, int, int) {
  // A click stops the watch, and does only that.
  if (Game.GameState.Watching) {
    Game.StopWatch();
    return;
  }
  // Presses act at the pointer the last move stored, not at their own X, Y.
  Game.ScenePresses(Button);
}
