// The title: the rippling logo, the stage selection, START and EDIT; left
// alone it falls back to the maker logo.
#include <string>

#include "game/game.h"
#include "platform/canvas.h"
#include "screens/screen_rules.h"

// Draws the title and lets it be worked by mouse or keys. TitleHover turns the pointer's place
// into hover flags; TitleFrame draws the buttons from them and TitlePress acts on them, so a press
// counts for the button last hovered. The next scene is chosen by writing Scene, and Clock drives
// the ripple, the lit buttons' shake, the voice and the return to the logo.
void TGame::TitleFrame(int LagCount) {
  TGameState& gs = GameState;
  TDirectDrawSurface& surface = Surface();
  const TWave wave = TitleWave(gs.Clock);
  Image(imgLogo).DrawWaveX(surface, 100, 10, 440, 180, 0, wave.Amplitude, wave.Wavelength, wave.Phase);
  Image(TitleStartButton.Image).Draw(surface, TitleButtonX(gs.Clock, gs.HoverStart), TitleStartButton.Y(), gs.HoverStart);
  Image(TitleEditButton.Image).Draw(surface, TitleButtonX(gs.Clock, gs.HoverEdit), TitleEditButton.Y(), gs.HoverEdit);
  Image(TitleLeftButton.Image).Draw(surface, TitleLeftButton.X(), TitleLeftButton.Y(), gs.HoverLeft);
  Image(TitleRightButton.Image).Draw(surface, TitleRightButton.X(), TitleRightButton.Y(), gs.HoverRight);
  {
    TCanvasBracket canvas(surface);
    canvas->Brush.Style = bsClear;

    const std::string select = "SELECT START STAGE (1-" + std::to_string(gs.StageReached) + ")";
    canvas->Font.Color = Random(16777215);
    // The size is set before measuring, since the width used for centring follows from the font.
    canvas->Font.Size = 16;
    canvas->TextOut(320 - canvas->TextWidth(select) / 2, 200, select);

    const std::string stage = std::to_string(gs.Stage);
    canvas->Font.Color = ColorWhite;
    canvas->Font.Size = 30;
    canvas->TextOut(320 - canvas->TextWidth(stage) / 2, 230, stage);

    canvas->Font.Color = ColorYellow;
    canvas->Font.Size = 24;
    canvas->TextOut(240, 400, "[Esc] : EXIT");

    canvas->Font.Color = ColorRed;
    canvas->Font.Size = 26;
    canvas->TextOut(5, 442, MakerCreditLine);
  }
  gs.Clock += LagCount / 2;
  // Counted from 0 in steps of 8 (LagCount 16), 1000 and 1016 lie outside the window 1001..1014
  // and 1008 inside, so the voice is called once per 2000.
  if (TitleCallDue(gs.Clock)) QueueSound(gs, SndTitle);
  if (gs.Clock > 40000) gs.Scene = scLogoStart;
}

void TGame::TitleHover(int X, int Y) {
  TGameState& gs = GameState;
  gs.HoverLeft = TitleLeftButton.Area.Contains(X, Y) ? 1 : 0;
  gs.HoverRight = TitleRightButton.Area.Contains(X, Y) ? 1 : 0;
  SetHover(gs, gs.HoverStart, TitleStartButton.Area.Contains(X, Y));
  SetHover(gs, gs.HoverEdit, TitleEditButton.Area.Contains(X, Y));
}

void TGame::TitlePress(TMouseButton) {
  TGameState& gs = GameState;
  if (gs.HoverLeft == 1) TitleLeftArrow();
  if (gs.HoverRight == 1) TitleRightArrow();
  if (gs.HoverStart == 1) TitleStart();
  if (gs.HoverEdit == 1) TitleEdit();
}

// The buttons' rules, shared by the clicks and the keys.
void TGame::TitleLeftArrow() {
  QueueSound(GameState, SndPop);
  // With 7 stages reached, 1 goes back to 7; with one reached it stays at 1.
  GameState.Stage = StageBefore(GameState.Stage, GameState.StageReached);
}

void TGame::TitleRightArrow() {
  QueueSound(GameState, SndPop);
  GameState.Stage = StageAfter(GameState.Stage, GameState.StageReached);
}

void TGame::TitleEdit() {
  QueueSound(GameState, SndClick);
  GameState.Scene = scEditorReset;
  // An earlier visit's steps must not be undone into the new edit.
  GameState.EditHistory.Clear();
}

void TGame::TitleStart() {
  QueueSound(GameState, SndClick);
  GameState.Scene = scStageStart;
  // Set on each start from here, whatever speed was last played.
  GameState.Play.Speed = 2;
}

// Left, Right, Enter and E (without Alt, which switches the screen) act as
// the two arrows, START and EDIT.
void TGame::TitleKey(uint16_t Key, TShiftState Shift) {
  if (Shift.Alt) return;
  if (Key == VK_LEFT) TitleLeftArrow();
  if (Key == VK_RIGHT) TitleRightArrow();
  if (Key == VK_RETURN) TitleStart();
  // Ctrl+E does nothing, while the other three keys still act with Ctrl held.
  if (Key == VK_E && !Shift.Ctrl) TitleEdit();
}
