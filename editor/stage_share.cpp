// Stages passed between players: the editor's Ctrl+C (the stage's code onto
// the clipboard) and paste (a code, a stage line or a stage file's text into
// the grid, as one step), and a stage opened from outside (a link, or a file
// or code the program was started with) in a test play.
#include "editor/editor_page.h"
#include "editor/stage_code.h"
#include "editor/stage_file.h"
#include "game/game.h"
#include "platform/backend.h"

void TGame::EditorCopyKey() {
  TGameState& gs = GameState;
  Application.Backend().SetClipboardText(EncodeStageCode(gs.EditStage));
  QueueSound(gs, SndHover);
}

void TGame::Paste(const std::string& text) {
  TGameState& gs = GameState;
  if (gs.Scene != scEditor) return;
  const TStageRead read = ReadStageText(text);
  // Anything but a stage says what is wrong and leaves the grid alone.
  if (!read.Ok()) {
    Application.MessageBox(StageCodeErrorText(*read.Error));
    return;
  }
  const TEditorPage before = EditorPage(gs);
  gs.EditStage = read.Stage;
  // A pasted stage has no file, so no name of its own.
  gs.EditName = ResetEditorPage().Name;
  gs.EditHistory.Record(before, EditorPage(gs));
  QueueSound(gs, SndPop);
}

void TGame::OpenStage(const std::string& argument) {
  TGameState& gs = GameState;
  // A file that cannot be read or text that is no stage throws: the error
  // box says so and the game goes on as it was.
  const std::string stage = ReadStageArgument(argument);
  const TEditorPage before = EditorPage(gs);
  gs.EditStage = stage;
  gs.EditName = StageArgumentKind(argument) == TStageArgument::File ? StageNameFromPath(argument)
                                                                    : ResetEditorPage().Name;
  // The editor's work is kept as a step the editor can take back; before
  // the editor was first opened there is none.
  if (IsValidStageLine(before.Stage))
    gs.EditHistory.Record(before, EditorPage(gs));
  else
    gs.EditHistory.Clear();
  if (gs.Watching) StopWatch();
  // The ending's piece ends with the ending, as its return arrow ends it.
  if (gs.Scene == scEndingBanner || gs.Scene == scEndingMessages) MediaPlayer1.Stop();
  gs.PaintDrag = false;
  gs.HoverTest = 0;
  gs.HoverPlayEdit = 0;
  gs.Stage = EditedStage;
  gs.Scene = scStageStart;
}
