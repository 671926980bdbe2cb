// The key handler: six commands, tested in this order for every key-down,
// then, on keys the design leaves unused, the scenes' own keys (the title's
// arrows and Enter, the play assists, the editor's tools) and the help
// panel.
#include "app/form1.h"
#include "editor/editor_page.h"
#include "game/rules/board.h"
#include "game/rules/drop_rules.h"
#include "screens/help_panel.h"

namespace {
// Alt+Down restarts only a stage that exists: not during the ending (Stage is
// StageCount + 1) nor before the editor's stage was made (Stage 0, no grid).
bool StageExists(const TGameState& gs) {
  if (gs.Stage >= 1 && gs.Stage <= StageCount) return true;
  return gs.Stage == EditedStage && gs.EditStage.size() == size_t(StageLength);
}
}  // namespace

void TForm1::FormKeyDown(uint16_t& Key, TShiftState Shift) {
  TGameState& GameState = Game.GameState;
  // Any key stops the watch, and does only that.
  if (GameState.Watching) {
    Game.StopWatch();
    return;
  }
  // The digits 1 to 9 set the speed; code 58, past 9, would set 10.
  if (Key >= VK_1 && Key <= VK_9 + 1 && GameState.Scene == scPlay) {
    if (AnyDropLive(GameState.Play)) return;
    GameState.Play.Speed = Key - VK_0;
    QueueSound(GameState, SndHover);
  }
  if (Key == VK_SPACE && GameState.Scene == scEditor && InsideStage(GameState.CursorCol, GameState.CursorRow)) {
    GameState.PaintDrag = !GameState.PaintDrag;
    GameState.PaintTile = GameState.EditStage.at(size_t(StageIndex(GameState.CursorCol, GameState.CursorRow))) - TileEmpty;
    QueueSound(GameState, SndHover);
    // The stroke painted since Space turned painting on is one step.
    if (!GameState.PaintDrag) GameState.EditHistory.EndStroke(EditorPage(GameState));
  }
  if (Key == VK_F1) GameState.DebugOverlay = !GameState.DebugOverlay;
  if (Key == VK_DOWN && Shift.Alt && StageExists(GameState)) GameState.Scene = scStageStart;
  if (Key == VK_ESCAPE) {
    Application.Terminate();
    Key = 0;
  }
  if (Key == VK_RETURN && Shift.Alt) {
    ToggleFullScreen();
    Key = 0;
  }
  // On keys the design leaves unused: the scenes' own, and the help panel.
  Game.SceneKeys(Key, Shift);
  if (Key == VK_F2 && HasHelp(GameState.Scene)) Game.ShowHelp();
}

void TForm1::ToggleFullScreen() {
  // Finalising stops the timer and writes "pass.dat"; a failed write is
  // reported there and the switch still completes.
  DXDraw1.Finalize();
  if (DXDraw1.Options & doFullScreen) {
    RestoreWindow();
    BorderStyle = bsSingle;
    DXDraw1.Options &= ~doFullScreen;
  } else {
    StoreWindow();
    BorderStyle = bsNone;
    DXDraw1.Options |= doFullScreen;
  }
  DXDraw1.Initialize();
}
