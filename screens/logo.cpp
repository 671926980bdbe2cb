// The maker logo: 49 copies of the maker's name fly together, the jingle
// sounds, "Presents" shows, and the title follows.
#include "game/game.h"
#include "platform/canvas.h"
#include "screens/screen_rules.h"

// Counts Clock down by one a frame from 200: the copies close in until 0, where the jingle is
// queued once, then "Presents" stands until Clock passes -100 and the title takes over.
void TGame::LogoStartFrame(int) {
  GameState.Clock = 200;
  GameState.Stage = 1;
  GameState.Scene = scLogo;
}

void TGame::LogoFrame(int) {
  TGameState& gs = GameState;
  {
    TCanvasBracket canvas(Surface());
    canvas->Brush.Style = bsClear;
    canvas->Font.Size = 32;
    for (int i = 0; i <= 6; ++i) {
      for (int j = 0; j <= 6; ++j) {
        const TLogoCopy copy = LogoCopy(gs.Clock, i, j);
        canvas->Font.Color = copy.Color;
        canvas->TextOut(copy.X, copy.Y, MakerText);
      }
    }
    if (gs.Clock == 0) QueueSound(gs, SndJingle);
    if (gs.Clock < 0) {
      canvas->Font.Color = ColorWhite;
      canvas->TextOut(238, 250, "Presents");
    }
  }
  gs.Clock -= 1;
  if (gs.Clock < -100) {
    gs.Scene = scTitle;
    gs.Clock = 0;
    gs.HoverStart = 0;
    gs.HoverEdit = 0;
  }
}

// Lets the next frame step to -101 and leave; pressed before Clock 0, it skips the jingle.
void TGame::LogoPress(TMouseButton) { GameState.Clock = -100; }
