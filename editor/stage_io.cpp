// The editor's SAVE and LOAD: the edited stage to and from a stage file.
#include "game/game.h"
#include "editor/editor_page.h"
#include "editor/stage_file.h"
#include "platform/translation.h"

void TGame::SaveStage() {
  TGameState& gs = GameState;
  QueueSound(gs, SndClick);
  EnterUserFolder(DataDir);
  if (!SaveDialog1.Execute()) return;
  const std::string path = SaveDialog1.FileName;
  WriteStageFile(path, gs.EditStage);
  gs.EditName = StageNameFromPath(path);
}

void TGame::LoadStage() {
  TGameState& gs = GameState;
  QueueSound(gs, SndClick);
  EnterUserFolder(DataDir);
  // A cancelled dialog checks the editor's own stage, which always passes.
  std::string line = gs.EditStage;
  std::string name = gs.EditName;
  if (OpenDialog1.Execute()) {
    const std::string path = OpenDialog1.FileName;
    line = ReadStageLine(path);
    name = StageNameFromPath(path);
  }
  // A line of the wrong length or with a non-digit never enters the grid.
  if (!IsValidStageLine(line)) {
    // The reset can be taken back: the grid and its name were the player's.
    ResetEditorAsStep();
    Application.MessageBox(_("ファイルエラーぞぼ！"));
    return;
  }
  const TEditorPage before = EditorPage(gs);
  gs.EditStage = line;
  gs.EditName = name;
  // Only a LOAD that changed the grid is a step.
  if (line != before.Stage) gs.EditHistory.Record(before, EditorPage(gs));
}
