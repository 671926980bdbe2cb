#include "app/form1.h"
#include "game/rules/drop_rules.h"
#include "game/rules/press_history.h"

namespace {

// Sets a hover flag; a flag that lights up queues the hover sound.
void SetHover(TGameState& gs, int32_t& flag, bool inside) {
  if (inside && flag == 0) QueueSound(gs, SndHover);
  flag = inside ? 1 : 0;
}

}  // namespace

void TForm1::DrawPlayButtons() {
  Image(imgResetButton).Draw(Surface(), 511, 447, GameState.HoverReset);
  Image(imgTitleButton).Draw(Surface(), 575, 447, GameState.HoverTitle);
}

void TForm1::PlayHover(int X, int Y) {
  TGameState& gs = GameState;
  if (gs.Scene != scPlay && gs.Scene != scEditor) return;
  SetHover(gs, gs.HoverReset, X > 511 && X < 575 && Y > 447);
  SetHover(gs, gs.HoverTitle, X > 575 && Y > 447);
  if (gs.Scene == scEditor) {
    gs.HoverNext = 0;  // the editor never shows the next arrow
    return;
  }
  SetHover(gs, gs.HoverNext, X > 288 && X < 350 && Y > 350 && Y < 371 && gs.Outcome == ocCleared);
  SetHover(gs, gs.HoverPlayEdit, X > 180 && X < 244 && Y > 447 && gs.Stage == 0);
}

void TForm1::PlayPress() {
  TGameState& gs = GameState;
  LaunchPress(gs);
  if (gs.HoverReset == 1) {
    QueueSound(gs, SndClick);
    gs.Scene = scStageStart;
  }
  if (gs.HoverTitle == 1) {
    QueueSound(gs, SndClick);
    if (Application.ConfirmBox("タイトルに戻るゾボ？")) gs.Scene = scLogoStart;
  }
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
