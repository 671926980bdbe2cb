// The frame handler: one complete picture per timer tick.
#include "app/form1.h"

void TForm1::DXTimer1Timer(int LagCount) {
  if (!DXDraw1.CanDraw()) return;

  DXDraw1.Surface().Fill(0);
  Game.SceneFrames(LagCount);

  const TGameState& gs = Game.GameState;
  TPictureCollectionItem& pointer = DXImageList1.Items[imgPointer];
  DXDraw1.KeepUnderPointer(gs.MouseX, gs.MouseY, pointer.PatternWidth, pointer.PatternHeight);
  pointer.Draw(DXDraw1.Surface(), gs.MouseX, gs.MouseY, 0);
  DXDraw1.Flip();

  TPlayState& play = Game.GameState.Play;
  if (play.PendingSound > 0 && DXSound1.Initialized()) {
    DXWaveList1.Items.at(size_t(play.PendingSound - 1)).Play(false);
    play.PendingSound = 0;
  }
  // After the frame is whole: an error box from here runs frames of its own.
  if (Game.RecordsUnsaved) Game.WriteRecords();
}
