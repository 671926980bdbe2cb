#include "game/game.h"
#include "game/hover.h"
#include "game/attempt.h"

namespace {

constexpr THoverRect PlayResetRect{511, 447, 575, Unbounded};
constexpr THoverRect PlayTitleRect{575, 447, Unbounded, Unbounded};
constexpr THoverRect PlayNextRect{288, 350, 350, 371};
constexpr THoverRect PlayEditRect{180, 447, 244, Unbounded};

}  // namespace

void TGame::DrawPlayButtons(int) {
  Image(imgResetButton).Draw(Surface(), 511, 447, GameState.HoverReset);
  Image(imgTitleButton).Draw(Surface(), 575, 447, GameState.HoverTitle);
}

void TGame::PlayHover(int X, int Y) {
  TGameState& gs = GameState;
  if (gs.Scene != scPlay && gs.Scene != scEditor) return;
  SetHover(gs, gs.HoverReset, PlayResetRect.Contains(X, Y));
  SetHover(gs, gs.HoverTitle, PlayTitleRect.Contains(X, Y));
  if (gs.Scene == scEditor) {
    gs.HoverNext = 0;  // the editor never shows the next arrow
    return;
  }
  SetHover(gs, gs.HoverNext, PlayNextRect.Contains(X, Y) && gs.Play.Outcome == ocCleared);
  SetHover(gs, gs.HoverPlayEdit, PlayEditRect.Contains(X, Y) && gs.Stage == 0);
}

void TGame::PlayPress(TMouseButton) {
  TGameState& gs = GameState;
  LaunchPress(gs, gs.MouseX, gs.MouseY);
  if (gs.HoverReset == 1) {
    QueueSound(gs, SndClick);
    gs.Scene = scStageStart;
  }
  if (gs.HoverTitle == 1) ConfirmBackToTitle();
  if (gs.HoverNext == 1) {
    QueueSound(gs, SndClick);
    if (gs.Stage <= 0) {
      gs.Scene = scEditor;
    } else {
      gs.Stage += 1;
      gs.Scene = scStageStart;
      if (gs.Stage > StageCount) {
        gs.Scene = scEndingBanner;
        gs.Clock = 0;
      }
    }
  }
  if (gs.HoverPlayEdit == 1) {
    QueueSound(gs, SndClick);
    gs.Scene = scEditor;
  }
}
