// The stage editor: scene 6 (reset) and scene 7 (editing), with its mouse rules.
#include "app/form1.h"
#include "editor/editor_grid.h"
#include "editor/stage_file.h"
#include "platform/canvas.h"

namespace {

// Sets a hover flag from its rectangle; a flag that lights up queues SndHover.
void UpdateHover(TGameState& gs, int32_t& flag, bool inside) {
  if (inside) {
    if (flag == 0) QueueSound(gs, SndHover);
    flag = 1;
  } else {
    flag = 0;
  }
}

}  // namespace

void TForm1::EditorResetFrame() {
  TGameState& gs = GameState;
  gs.EditStage = std::string(kStageLength, '0');
  gs.EditName = "NoTitle";
  gs.Scene = scEditor;
  gs.Stage = 0;
  gs.PaintDrag = false;
  gs.PaintTile = 1;
}

void TForm1::EditorFrame() {
  TGameState& gs = GameState;
  DrawStageGrid(gs.EditStage);

  gs.CursorCol = gs.MouseX / 32;
  gs.CursorRow = gs.MouseY / 32;
  if (IsGridCell(gs.CursorCol, gs.CursorRow))
    Image(imgCellCursor).Draw(Surface(), 32 * gs.CursorCol, 32 * gs.CursorRow, Random(2));

  Image(imgSTART).Draw(Surface(), 180, 447, gs.HoverTest);
  Image(imgLOAD).Draw(Surface(), 320, 447, gs.HoverLoad);
  Image(imgSAVE).Draw(Surface(), 384, 447, gs.HoverSave);

  TCanvasBracket canvas(Surface());
  canvas->Brush.Style = bsSolid;
  canvas->Font.Color = 255;
  canvas->Font.Size = 18;
  canvas->TextOut(10, 452, "EditMode");
  if (gs.PaintDrag) {
    canvas->Font.Color = 0xFF0000;
    canvas->TextOut(576, 0, "DRUG");
  }
  if (gs.DebugOverlay) DrawDebugOverlay(*canvas, false);
}

void TForm1::EditorHover(int X, int Y) {
  TGameState& gs = GameState;
  UpdateHover(gs, gs.HoverTest, X > 180 && X < 244 && Y > 447);
  UpdateHover(gs, gs.HoverLoad, X > 320 && X < 384 && Y > 447);
  UpdateHover(gs, gs.HoverSave, X > 384 && X < 448 && Y > 447);

  // Painting follows the cell the latest frame found, not this event's point.
  if (gs.PaintDrag && IsGridCell(gs.CursorCol, gs.CursorRow))
    gs.EditStage[CellIndex(gs.CursorCol, gs.CursorRow)] = char('0' + gs.PaintTile);
}

void TForm1::EditorPress(TMouseButton Button) {
  TGameState& gs = GameState;
  // Every step runs, even after an earlier one has changed Scene.
  if (gs.HoverReset == 1) {
    QueueSound(gs, SndClick);
    if (Application.ConfirmBox("本当にリセットぞぼ？")) gs.Scene = scEditorReset;
  }
  if (gs.HoverTitle == 1) {
    QueueSound(gs, SndClick);
    if (Application.ConfirmBox("タイトルに戻るゾボ？")) gs.Scene = scLogoStart;
  }
  if (gs.HoverTest == 1) {
    QueueSound(gs, SndClick);
    gs.Scene = scStageStart;
    gs.HoverTest = 0;
    gs.PaintDrag = false;
    gs.HoverPlayEdit = 0;
  }
  if (gs.HoverSave == 1) SaveStage();
  if (gs.HoverLoad == 1) LoadStage();
  if (IsGridCell(gs.CursorCol, gs.CursorRow)) {
    QueueSound(gs, SndPop);
    char& cell = gs.EditStage[CellIndex(gs.CursorCol, gs.CursorRow)];
    int32_t d = cell - '0';
    if (Button == mbLeft) d = d + 1;
    else if (Button == mbRight) d = 0;
    if (d > 7) d = 0;
    gs.PaintTile = d;
    cell = char('0' + d);
  }
}
