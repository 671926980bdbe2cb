// The frame handler: one complete picture per timer tick.
#include "app/form1.h"
#include "game/attempt.h"
#include "platform/canvas.h"

void TForm1::DXTimer1Timer(int LagCount) {
  if (!DXDraw1.CanDraw()) return;

  Surface().Fill(0);

  // Consecutive tests, never a switch: a block that sets a later scene has
  // that scene's block run in the same frame.
  if (GameState.Scene == scLogoStart) LogoStartFrame();
  if (GameState.Scene == scLogo) LogoFrame();
  if (GameState.Scene == scTitle) TitleFrame(LagCount);
  if (GameState.Scene == scStageStart) StartStage(GameState);
  if (GameState.Scene == scStageIntro) DrawIntroFrame(LagCount);
  if (GameState.Scene == scPlay) PlayFrame(LagCount);
  if (GameState.Scene == scPlay || GameState.Scene == scEditor) DrawPlayButtons();
  if (GameState.Scene == scEditorReset) EditorResetFrame();
  if (GameState.Scene == scEditor) EditorFrame();
  if (GameState.Scene == scEndingBanner) EndingBannerFrame(LagCount);
  if (GameState.Scene == scEndingMessages) EndingMessagesFrame(LagCount);

  const TPictureCollectionItem& pointer = Image(imgPointer);
  DXDraw1.KeepUnderPointer(GameState.MouseX, GameState.MouseY, pointer.PatternWidth, pointer.PatternHeight);
  Image(imgPointer).Draw(Surface(), GameState.MouseX, GameState.MouseY, 0);
  DXDraw1.Flip();

  if (GameState.Play.PendingSound > 0 && DXSound1.Initialized()) {
    DXWaveList1.Items.at(size_t(GameState.Play.PendingSound - 1)).Play(false);
    GameState.Play.PendingSound = 0;
  }
  // After the frame is whole: an error box from here runs frames of its own.
  if (RecordsUnsaved) WriteRecords();
}

void TForm1::DrawDebugOverlay(TCanvas& canvas, bool withStageReached) {
  canvas.Brush.Style = bsSolid;
  canvas.Font.Size = 10;
  canvas.Font.Color = 255;
  std::string line = std::to_string(DXTimer1.FrameRate()) + " " + std::to_string(DXTimer1.LagCount()) + " " +
                     std::to_string(GameState.Play.TargetsLeft);
  if (withStageReached) line += " " + std::to_string(GameState.StageReached);
  canvas.TextOut(0, 0, line);
  canvas.Brush.Style = bsClear;
}
