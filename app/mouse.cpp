// The mouse handlers: the move stores the pointer for every scene; hover and
// press blocks run as consecutive tests in scene order.
#include "app/form1.h"

void TForm1::DXDraw1MouseMove(TShiftState, int X, int Y) {
  GameState.MouseX = X;
  GameState.MouseY = Y;
  if (GameState.Scene == scTitle) TitleHover(X, Y);
  if (GameState.Scene == scPlay || GameState.Scene == scEditor) PlayHover(X, Y);
  if (GameState.Scene == scEditor) EditorHover(X, Y);
  if (GameState.Scene == scEndingMessages) EndingHover(X, Y);
}

void TForm1::DXDraw1MouseDown(TMouseButton Button, TShiftState, int, int) {
  // A click stops the watch, and does only that.
  if (GameState.Watching) {
    StopWatch();
    return;
  }
  // Presses act at the pointer the last move stored, not at their own X, Y.
  if (GameState.Scene == scLogo) LogoPress();
  if (GameState.Scene == scTitle) TitlePress();
  if (GameState.Scene == scPlay) PlayPress();
  if (GameState.Scene == scEditor) EditorPress(Button);
  if (GameState.Scene == scEndingMessages) EndingPress();
}
