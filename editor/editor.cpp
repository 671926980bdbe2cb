// The stage editor: scene 6 (reset) and scene 7 (editing), with its mouse rules.
#include "game/game.h"
#include "game/hover.h"
#include "editor/editor_page.h"
#include "game/colors.h"
#include "editor/stage_file.h"
#include "game/rules/board.h"
#include "platform/canvas.h"
#include "platform/translation.h"

void TGame::EditorResetFrame(int) {
  TGameState& gs = GameState;
  // Ends the stroke while the page still holds the painted grid. After the lines below, the step
  // would end at the empty grid instead.
  gs.EditHistory.EndStroke(EditorPage(gs));
  const TEditorPage reset = ResetEditorPage();
  gs.EditStage = reset.Stage;
  gs.EditName = reset.Name;
  gs.Scene = scEditor;
  gs.Stage = 0;
  gs.PaintDrag = false;
  gs.PaintTile = 1;
}

void TGame::EditorFrame(int) {
  TGameState& gs = GameState;
  DrawStageGrid(gs.EditStage);

  // Mouse pixels become a cell by whole division, so x 100 gives column 3. EditorHover and
  // EditorCellPressed act on the cell stored here.
  gs.CursorCol = gs.KeyCursor ? gs.KeyCol : gs.MouseX / 32;
  gs.CursorRow = gs.KeyCursor ? gs.KeyRow : gs.MouseY / 32;
  if (InsideStage(gs.CursorCol, gs.CursorRow))
    Image(imgCellCursor).Draw(Surface(), 32 * gs.CursorCol, 32 * gs.CursorRow, Random(2));

  Image(EditorTestButton.Image).Draw(Surface(), EditorTestButton.X(), EditorTestButton.Y(), gs.HoverTest);
  Image(EditorLoadButton.Image).Draw(Surface(), EditorLoadButton.X(), EditorLoadButton.Y(), gs.HoverLoad);
  Image(EditorSaveButton.Image).Draw(Surface(), EditorSaveButton.X(), EditorSaveButton.Y(), gs.HoverSave);

  TCanvasBracket canvas(Surface());
  canvas->Brush.Style = bsSolid;
  canvas->Font.Color = ColorRed;
  canvas->Font.Size = 18;
  canvas->TextOut(10, 452, "EditMode");
  if (gs.PaintDrag) {
    canvas->Font.Color = ColorBlue;
    canvas->TextOut(576, 0, "DRUG");
  }
  if (gs.DebugOverlay) DrawDebugOverlay(*canvas, false);
}

void TGame::EditorHover(int X, int Y) {
  TGameState& gs = GameState;
  SetHover(gs, gs.HoverTest, EditorTestButton.Area.Contains(X, Y));
  SetHover(gs, gs.HoverLoad, EditorLoadButton.Area.Contains(X, Y));
  SetHover(gs, gs.HoverSave, EditorSaveButton.Area.Contains(X, Y));

  // Painting follows the cell the latest frame found, not this event's point.
  if (gs.PaintDrag && InsideStage(gs.CursorCol, gs.CursorRow)) {
    // Must come before the cell changes, because the first call of a stroke copies the grid as its
    // undo state.
    gs.EditHistory.Paint(gs.EditStage);
    gs.EditStage[size_t(StageIndex(gs.CursorCol, gs.CursorRow))] = char(TileEmpty + gs.PaintTile);
  }
}

void TGame::EditorPress(TMouseButton Button) {
  TGameState& gs = GameState;
  // Every step runs, even after an earlier one has changed Scene.
  if (gs.HoverReset == 1) EditorResetPressed();
  if (gs.HoverTitle == 1) ConfirmBackToTitle();
  if (gs.HoverTest == 1) EditorTestPressed();
  if (gs.HoverSave == 1) SaveStage();
  if (gs.HoverLoad == 1) LoadStage();
  EditorCellPressed(Button);
}

// The buttons' and the cell's rules, shared by the clicks and the keys.
void TGame::EditorResetPressed() {
  QueueSound(GameState, SndClick);
  if (Application.ConfirmBox(_("本当にリセットぞぼ？"))) ResetEditorAsStep();
}

// Leaves for the test with no editing half done. The open stroke becomes an undo step, and
// HoverTest is cleared since EditorPress takes a 1 there as a press on the button.
void TGame::EditorTestPressed() {
  TGameState& gs = GameState;
  QueueSound(gs, SndClick);
  gs.Scene = scStageStart;
  gs.HoverTest = 0;
  gs.PaintDrag = false;
  gs.EditHistory.EndStroke(EditorPage(gs));
  gs.HoverPlayEdit = 0;
}

// A left press moves the cell to the next tile and wraps to empty after LastEditorTile, a right
// press empties it, and another button leaves it as it is. The resulting tile goes into PaintTile,
// which EditorHover paints with during a drag.
void TGame::EditorCellPressed(TMouseButton Button) {
  TGameState& gs = GameState;
  if (InsideStage(gs.CursorCol, gs.CursorRow)) {
    QueueSound(gs, SndPop);
    const TEditorPage before = EditorPage(gs);
    char& cell = gs.EditStage[size_t(StageIndex(gs.CursorCol, gs.CursorRow))];
    int32_t d = cell - TileEmpty;
    if (Button == mbLeft) d = d + 1;
    else if (Button == mbRight) d = 0;
    if (d > LastEditorTile) d = 0;
    gs.PaintTile = d;
    cell = char(TileEmpty + d);
    // Runs after the write, since the second page must show the new cell. A right press on an
    // empty cell gives equal pages and adds no step.
    gs.EditHistory.Record(before, EditorPage(gs));
  }
}

// Keeps the reset as a step while the old grid is still there; EditorResetFrame empties the page
// afterwards. Both use ResetEditorPage, so the recorded end matches what that scene makes.
void TGame::ResetEditorAsStep() {
  TGameState& gs = GameState;
  gs.EditHistory.Record(EditorPage(gs), ResetEditorPage());
  gs.Scene = scEditorReset;
}

// Ctrl+Shift+Z redoes, just as Ctrl+Y does. EditorButtonKeys gets the key last, whichever shortcut
// ran.
void TGame::EditorKey(uint16_t Key, TShiftState Shift) {
  if (Shift.Ctrl && Key == VK_Z) EditorUndoKey(Shift.Shift);
  if (Shift.Ctrl && Key == VK_Y) EditorUndoKey(true);
  if (Shift.Ctrl && Key == VK_C) EditorCopyKey();
  if (Key == VK_F5 && GameState.Scene == scEditor) EditorCheckKey();
  EditorButtonKeys(Key, Shift);
}

// Works on a copy of the page, so with no step to take the grid and name stay as they are and no
// sound is queued.
void TGame::EditorUndoKey(bool redo) {
  TGameState& gs = GameState;
  TEditorPage page = EditorPage(gs);
  if (!(redo ? gs.EditHistory.Redo(page) : gs.EditHistory.Undo(page))) return;
  gs.EditStage = page.Stage;
  gs.EditName = page.Name;
  QueueSound(gs, SndPop);
}
