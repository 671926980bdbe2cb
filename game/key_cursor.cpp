// The keyboard's cell cursor and the buttons' keys of play and the editor,
// on keys the design leaves unused: the arrow keys move the cursor, Space or
// Enter presses at it, letters press the strip's buttons, - and + step the
// speed. Until the first arrow key the cursor is hidden and Space and Enter
// keep their designed meaning (none in play, drag painting in the editor).
#include <algorithm>

#include "editor/editor_page.h"
#include "game/attempt.h"
#include "game/game.h"
#include "game/rules/board.h"
#include "game/rules/drop_rules.h"

namespace {

// The cursor's step for an arrow key; false for any other key.
bool CursorStep(uint16_t Key, int& dc, int& dr) {
  dc = Key == VK_LEFT ? -1 : Key == VK_RIGHT ? 1 : 0;
  dr = Key == VK_UP ? -1 : Key == VK_DOWN ? 1 : 0;
  return dc != 0 || dr != 0;
}

}  // namespace

bool TGame::KeyCursorMove(uint16_t Key, TShiftState Shift) {
  TGameState& gs = GameState;
  int dc = 0, dr = 0;
  if (Shift.Alt || !CursorStep(Key, dc, dr)) return false;
  if (!gs.KeyCursor) {
    // The first arrow key shows the cursor where the pointer is, or where
    // it was left, without moving it.
    gs.KeyCursor = true;
    const int col = gs.MouseX / CellPixels, row = gs.MouseY / CellPixels;
    if (InsideStage(col, row)) {
      gs.KeyCol = col;
      gs.KeyRow = row;
    }
  } else {
    gs.KeyCol = std::clamp(gs.KeyCol + dc, 1, StageCols);
    gs.KeyRow = std::clamp(gs.KeyRow + dr, 1, StageRows);
  }
  gs.CursorCol = gs.KeyCol;
  gs.CursorRow = gs.KeyRow;
  return true;
}

void TGame::HideKeyCursor(int X, int Y) {
  TGameState& gs = GameState;
  if (X != gs.MouseX || Y != gs.MouseY) gs.KeyCursor = false;
}

void TGame::DrawKeyCursor() {
  const TGameState& gs = GameState;
  if (gs.KeyCursor) Image(imgCellCursor).Draw(Surface(), CellPixels * gs.KeyCol, CellPixels * gs.KeyRow, Random(2));
}

void TGame::PlayButtonKeys(uint16_t Key, TShiftState Shift) {
  TGameState& gs = GameState;
  if (gs.Scene != scPlay || Shift.Alt || Shift.Ctrl) return;
  if (KeyCursorMove(Key, Shift)) return;
  // Quick presses launch as quick clicks do: each one a press of its own.
  if ((Key == VK_SPACE || Key == VK_RETURN) && gs.KeyCursor)
    LaunchPress(gs, gs.KeyCol * CellPixels + CellPixels / 2, gs.KeyRow * CellPixels + CellPixels / 2);
  // - and + step the speed as the digits set it, while no drop flies.
  const bool slower = Key == VK_OEM_MINUS || Key == VK_SUBTRACT, faster = Key == VK_OEM_PLUS || Key == VK_ADD;
  if ((slower || faster) && !AnyDropLive(gs.Play)) {
    gs.Play.Speed = std::clamp(gs.Play.Speed + (faster ? 1 : -1), 1, 9);
    QueueSound(gs, SndHover);
  }
  if (Key == VK_R) PlayResetPressed();
  if (Key == VK_T) ConfirmBackToTitle();
  if (Key == VK_N && gs.Play.Outcome == ocCleared) PlayNextPressed();
  if (Key == VK_E && gs.Stage == EditedStage) PlayEditPressed();
}

void TGame::EditorButtonKeys(uint16_t Key, TShiftState Shift) {
  TGameState& gs = GameState;
  if (gs.Scene != scEditor || Shift.Alt || Shift.Ctrl) return;
  if (KeyCursorMove(Key, Shift)) {
    // Drag painting follows the cursor as it follows the pointer.
    if (gs.PaintDrag) {
      gs.EditHistory.Paint(gs.EditStage);
      gs.EditStage[size_t(StageIndex(gs.KeyCol, gs.KeyRow))] = char(TileEmpty + gs.PaintTile);
    }
    return;
  }
  if (Key >= VK_0 && Key <= VK_0 + LastEditorTile) EditorPutTile(Key - VK_0);
  if (Key == VK_RETURN && gs.KeyCursor) EditorCellPressed(mbLeft);
  if (Key == VK_R) EditorResetPressed();
  if (Key == VK_T) ConfirmBackToTitle();
  if (Key == VK_P) EditorTestPressed();
  if (Key == VK_L) LoadStage();
  if (Key == VK_S) SaveStage();
}

void TGame::EditorPutTile(int32_t tile) {
  TGameState& gs = GameState;
  if (!InsideStage(gs.CursorCol, gs.CursorRow)) return;
  QueueSound(gs, SndPop);
  const TEditorPage before = EditorPage(gs);
  gs.PaintTile = tile;
  gs.EditStage[size_t(StageIndex(gs.CursorCol, gs.CursorRow))] = char(TileEmpty + tile);
  gs.EditHistory.Record(before, EditorPage(gs));
}
