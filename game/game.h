// The game: its state, the one random generator, the solver search run off
// the frame, the progress and records files, and the scene blocks that run
// over them, drawing with the components the window lends it. The window
// (TForm1, app/) owns one and dispatches its frames, pointer and keys here.
#pragma once
#include <cstdint>
#include <string>

#include "game/background_search.h"
#include "game/game_state.h"
#include "game/random.h"
#include "platform/application.h"
#include "platform/display.h"
#include "platform/file_dialog.h"
#include "platform/image_list.h"
#include "platform/media_player.h"
#include "platform/timer.h"

class TCanvas;

// The window's components the game draws, asks and plays music with.
struct TGameComponents {
  TApplication& Application;
  TDXDraw& DXDraw1;
  TDXImageList& DXImageList1;
  TDXTimer& DXTimer1;
  TMediaPlayer& MediaPlayer1;
  TOpenDialog& OpenDialog1;
  TSaveDialog& SaveDialog1;
};

// The game reaches the components by the names the window gives them.
class TGame : public TGameComponents {
 public:
  // dataDir: the folder of pass.dat, record.dat and user/, ending without a
  // separator; seed: the random seed (from the clock in the game, fixed in
  // replays).
  TGame(const TGameComponents& components, std::string dataDir, uint64_t seed);
  TGame(const TGame&) = delete;
  TGame& operator=(const TGame&) = delete;

  TGameState GameState;
  // The folder of pass.dat and user/ and the working directory.
  std::string DataDir;
  // The solver search of the hint, the watch and the check.
  TBackgroundSearch Search;

  // Random(n): a uniform integer 0..n-1, 0 for n <= 0; one generator.
  int32_t Random(int32_t n) { return Rng.Next(n); }
  TRandom Rng;

  // The create handler's part: the working directory, progress and records
  // read, the start values of GameState and the stage table.
  void Create();

  // --- The scene machine (game/scenes.cpp) ---
  // The scene blocks of one frame, of a pointer move, a press and a key, in
  // ascending scene order: a block that sets a later scene has that
  // scene's block run too.
  void SceneFrames(int LagCount);
  void SceneHovers(int X, int Y);
  void ScenePresses(TMouseButton Button);
  void SceneKeys(uint16_t Key, TShiftState Shift);

  // --- Progress and records (game/game.cpp) ---
  // Progress record "pass.dat" in DataDir; a failed write is shown in the
  // error box and the old record stays.
  void ReadProgress();
  void WriteProgress();
  // For a page, which can be closed with no word to the program: writes
  // pass.dat when the progress grew since it was last written, or always
  // when `leaving`. The error's text, empty when saved; no box.
  std::string KeepProgress(bool leaving);
  // What other games in the folder kept (the page's other tabs): the larger
  // progress, the fewer presses of each stage and the assist switch as the
  // records file holds it.
  void TakeKeptProgress();
  // Records file "record.dat" beside "pass.dat": read at start-up, written
  // when a record or the assist line's switch changes.
  void ReadRecords();
  void WriteRecords();
  bool RecordsUnsaved = false;  // a record set in a frame, written at its end
  // The debug overlay line; play adds StageReached.
  void DrawDebugOverlay(TCanvas& canvas, bool withStageReached);
  // F2: the help panel of the scene, open until any key or click.
  void ShowHelp();
  // Asks before leaving for the title (play's and the editor's Title).
  void ConfirmBackToTitle();

  // --- Stage start and play (game/) ---
  void StageStartFrame(int LagCount);    // scene 3
  void DrawIntroFrame(int LagCount);     // scene 4
  void PlayFrame(int LagCount);          // scene 5: rules drawn by a painter, overlays
  void DrawPlayOverlay(int LagCount);
  void DrawPlayButtons(int LagCount);    // scenes 5 and 7
  void PlayHover(int X, int Y);          // scenes 5 and 7
  void PlayPress(TMouseButton Button);   // scene 5
  void PlayKey(uint16_t Key, TShiftState Shift);
  // The buttons' rules, for their clicks and keys.
  void PlayResetPressed();
  void PlayNextPressed();
  void PlayEditPressed();

  // --- The keyboard's cell cursor (game/key_cursor.cpp), on keys the design
  // leaves unused ---
  // An arrow key (without Alt) shows or moves the cursor; false for others.
  bool KeyCursorMove(uint16_t Key, TShiftState Shift);
  // A pointer move to a new point hides it.
  void HideKeyCursor(int X, int Y);
  void DrawKeyCursor();                  // play: sprites, before the play text
  // Play: arrows, Space/Enter at the cursor, - + the speed, R Reset, T Title,
  // N next, E EDIT.
  void PlayButtonKeys(uint16_t Key, TShiftState Shift);
  // Editor: arrows, 0-7 a tile at the cursor, Enter as a left click on it,
  // R Reset, T Title, P TEST (START), L LOAD, S SAVE.
  void EditorButtonKeys(uint16_t Key, TShiftState Shift);
  void EditorPutTile(int32_t tile);

  // --- Play assists (game/assists.cpp), on keys the design leaves unused ---
  void UndoKey();                        // Z, Backspace
  void HintKey();                        // H
  void AssistLineKey();                  // Tab
  void SwitchLanguage();                 // L in the help panel: the next language, remembered
  void TakeHintAnswer();                 // each play frame, before the rules
  void WatchKey();                       // F6 in a test play
  void WatchStep();                      // each play frame, after the hint's answer
  void StopWatch();                      // any key or click while watching
  void NoteClear();                      // the frame in which the stage was cleared
  void DrawHintMark(int LagCount);       // sprites, before the play text
  void DrawAssistText(TCanvas& canvas, int stageTextWidth);

  // --- Screens (screens/) ---
  void LogoStartFrame(int LagCount);     // scene 0
  void LogoFrame(int LagCount);          // scene 1
  void LogoPress(TMouseButton Button);
  void TitleFrame(int LagCount);         // scene 2
  void TitleHover(int X, int Y);
  void TitlePress(TMouseButton Button);
  void TitleKey(uint16_t Key, TShiftState Shift);  // Left, Right, Enter
  void TitleLeftArrow();
  void TitleRightArrow();
  void TitleStart();
  void TitleEdit();
  void EndingBannerFrame(int LagCount);  // scene 8
  void EndingMessagesFrame(int LagCount);  // scene 9
  void EndingHover(int X, int Y);
  void EndingPress(TMouseButton Button);
  void EndingKey(uint16_t Key, TShiftState Shift);  // Enter: the return arrow
  void EndingReturn();
  // The built-in or edited stage grid with its ring, as the editor draws it.
  void DrawStageGrid(const std::string& stage);

  // --- Editor (editor/) ---
  void EditorResetFrame(int LagCount);   // scene 6
  void EditorFrame(int LagCount);        // scene 7
  void EditorHover(int X, int Y);
  void EditorPress(TMouseButton Button);
  void EditorKey(uint16_t Key, TShiftState Shift);
  void SaveStage();
  void EditorResetPressed();
  void EditorTestPressed();
  void EditorCellPressed(TMouseButton Button);
  void LoadStage();
  // Records the reset of the grid as a step of the history, then resets it
  // (scene 6): the Reset button, a LOAD that failed.
  void ResetEditorAsStep();
  // Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z, in the editor.
  void EditorUndoKey(bool redo);
  // F5 in the editor: the solver's answer for the edited stage in a box.
  void EditorCheckKey();
  // Ctrl+C in the editor: the edited stage's code onto the clipboard.
  void EditorCopyKey();
  // A paste (Ctrl+V): in the editor, a stage code, link, stage line or
  // stage file's text into the grid as one step; anything else, a box
  // saying what is wrong, the grid unchanged. Other scenes take none.
  void Paste(const std::string& text);
  // A stage from outside (the command line's file or code, the page's
  // link) in a test play, as the editor's START plays it; the editor's
  // grid before it is a step of its history. Throws EInOutError or
  // EStageCodeError, changing nothing, when it names no stage.
  void OpenStage(const std::string& argument);

  // Drawing helpers for the scene code.
  TDirectDrawSurface& Surface() { return DXDraw1.Surface(); }
  // The sprite of a tile digit with its top-left at (x, y), as the intro,
  // the play board, the editor's grid and the ending show it: blocks and
  // arrows from Tiles, hazards and targets in `pattern`; nothing for 0, 8,
  // 9 or any other character.
  void DrawTile(char digit, int x, int y, int pattern);
  TPictureCollectionItem& Image(int index) { return DXImageList1.Items[index]; }

 private:
  int32_t savedStageReached_ = 0;  // the progress pass.dat was last written with
};
