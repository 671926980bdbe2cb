/*
 * Draws, lights and presses the buttons of the play strip. The hover flags tie the steps together:
 * PlayHover sets them from the pointer, the drawing takes them as image patterns, and PlayPress
 * acts on those that are lit.
 */
#include "game/game.h"
#include "game/hover.h"
#include "game/attempt.h"

void TGame::DrawPlayButtons(int) {
  Image(PlayResetButton.Image).Draw(Surface(), PlayResetButton.X(), PlayResetButton.Y(), GameState.HoverReset);
  Image(PlayTitleButton.Image).Draw(Surface(), PlayTitleButton.X(), PlayTitleButton.Y(), GameState.HoverTitle);
}

void TGame::PlayHover(int X, int Y) {
  TGameState& gs = GameState;
  if (gs.Scene != scPlay && gs.Scene != scEditor) return;
  SetHover(gs, gs.HoverReset, PlayResetButton.Area.Contains(X, Y));
  SetHover(gs, gs.HoverTitle, PlayTitleButton.Area.Contains(X, Y));
  if (gs.Scene == scEditor) {
    gs.HoverNext = 0;  // the editor never shows the next arrow
    return;
  }
  // The outcome is tested here because PlayPress looks at the flag alone.
  SetHover(gs, gs.HoverNext, PlayNextButton.Area.Contains(X, Y) && gs.Play.Outcome == ocCleared);
  SetHover(gs, gs.HoverPlayEdit, PlayEditButton.Area.Contains(X, Y) && gs.Stage == EditedStage);
}

void TGame::PlayPress(TMouseButton) {
  TGameState& gs = GameState;
  LaunchPress(gs, gs.MouseX, gs.MouseY);
  if (gs.HoverReset == 1) PlayResetPressed();
  if (gs.HoverTitle == 1) ConfirmBackToTitle();
  if (gs.HoverNext == 1) PlayNextPressed();
  if (gs.HoverPlayEdit == 1) PlayEditPressed();
}

// The buttons' rules, shared by the clicks and the keys.
void TGame::PlayResetPressed() {
  QueueSound(GameState, SndClick);
  GameState.Scene = scStageStart;
}

void TGame::PlayNextPressed() {
  TGameState& gs = GameState;
  QueueSound(gs, SndClick);
  // A cleared test play has no next stage, so it goes back to the editor.
  if (gs.Stage <= EditedStage) {
    gs.Scene = scEditor;
  } else {
    gs.Stage += 1;
    gs.Scene = scStageStart;
    // After the last stage, Stage stays at StageCount + 1; the ending's banner counts its clock up
    // from 0.
    if (gs.Stage > StageCount) {
      gs.Scene = scEndingBanner;
      gs.Clock = 0;
    }
  }
}

void TGame::PlayEditPressed() {
  QueueSound(GameState, SndClick);
  GameState.Scene = scEditor;
}
