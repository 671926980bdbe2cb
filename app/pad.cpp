// A game controller, on buttons the design leaves unused: each button stands
// for the key of the scene that does the same, so the pad plays, edits and
// answers exactly as the keyboard does.
#include "app/form1.h"

namespace {

struct TPadKey {
  uint16_t Key = 0;  // 0: the button does nothing here
  TShiftState Shift;
};

TPadKey Plain(uint16_t key) { return {key, {}}; }

// The key a button stands for in the scene as it is.
TPadKey KeyOfPad(const TGameState& gs, TPadButton button) {
  switch (button) {
    case pbUp: return Plain(VK_UP);
    case pbDown: return Plain(VK_DOWN);
    case pbLeft: return Plain(VK_LEFT);
    case pbRight: return Plain(VK_RIGHT);
    case pbStart: return Plain(VK_F2);
    default: break;
  }
  const bool play = gs.Scene == scPlay, editor = gs.Scene == scEditor;
  switch (button) {
    case pbA:
      // On a cleared stage A takes the next arrow; elsewhere it presses or
      // starts as Enter does.
      if (play && gs.Play.Outcome == ocCleared) return Plain(VK_N);
      return Plain(VK_RETURN);
    case pbB:
      if (play) return Plain(VK_Z);
      if (editor) return {VK_Z, {false, false, true}};
      return {};
    case pbX: return Plain(play ? VK_H : editor ? VK_F5 : 0);
    case pbY: return Plain(play ? VK_TAB : editor ? VK_P : 0);
    case pbBack: return Plain(play || editor ? VK_T : 0);
    case pbLeftShoulder: return Plain(play ? VK_R : editor ? VK_L : 0);
    case pbRightShoulder:
      if (gs.Scene == scTitle) return Plain(VK_E);
      if (editor) return Plain(VK_S);
      if (play && gs.Stage == EditedStage) return Plain(VK_E);
      return Plain(play ? VK_N : 0);
    default: return {};
  }
}

}  // namespace

void TForm1::FormPadDown(TPadButton Button) {
  TGameState& gs = Game.GameState;
  // A press of A shows the board's cursor first, as the first arrow key does.
  const bool board = gs.Scene == scPlay || gs.Scene == scEditor;
  const bool cleared = gs.Scene == scPlay && gs.Play.Outcome == ocCleared;
  if (Button == pbA && board && !gs.KeyCursor && !gs.Watching && !cleared) {
    Game.KeyCursorMove(VK_UP, {});
    return;
  }
  TPadKey pad = KeyOfPad(gs, Button);
  if (pad.Key == 0 && !gs.Watching) return;
  FormKeyDown(pad.Key, pad.Shift);
}
