// The main window Form1 and its components. All game logic runs in its
// handlers and in the scene blocks of the frame handler, over GameState.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/random.h"
#include "assets/catalogue.h"
#include "game/hint_search.h"
#include "platform/application.h"
#include "platform/display.h"
#include "platform/file_dialog.h"
#include "platform/form.h"
#include "platform/image_list.h"
#include "platform/media_player.h"
#include "platform/sound.h"
#include "platform/timer.h"

class TForm1 : public TDXForm {
 public:
  // Builds the components in their order: the sound device initialises and
  // the MIDI player opens the first of musicPlaces it can, the bare
  // "muruka2.mid" in the current directory by default (throws
  // EMCIDeviceError when none opens). Then FormCreate runs.
  // dataDir: the folder of pass.dat and user/, the program's own unless the
  // game is installed (app/data_folders.h); seed: the random seed (from the
  // clock in the game, fixed in replays).
  TForm1(TApplication& app, std::string dataDir, uint64_t seed,
         const std::vector<std::string>& musicPlaces = {MusicFileName});
  ~TForm1() override;

  // Components on the form.
  TApplication& Application;
  TDXDraw DXDraw1;
  TDXImageList DXImageList1;
  TDXSound DXSound1;
  TDXWaveList DXWaveList1;
  TDXTimer DXTimer1;
  TMediaPlayer MediaPlayer1;
  TOpenDialog OpenDialog1;
  TSaveDialog SaveDialog1;

  TGameState GameState;
  // The folder of pass.dat and user/ and the working directory, ending
  // without a separator: the program's folder, or the player's data folder
  // when the game is installed.
  std::string DataDir;
  // The solver search of the hint key and the watch, run off the frame by
  // the backend; its limits are the editor's check's too.
  THintSearch HintSearch;

  // Random(n): a uniform integer 0..n-1, 0 for n <= 0; one generator.
  int32_t Random(int32_t n) { return Rng.Next(n); }
  TRandom Rng;

  // --- Handlers (app/) ---
  void FormCreate();
  void DXDraw1Initialize();
  void DXDraw1Finalize();
  void DXTimer1Timer(int LagCount);
  void DXDraw1MouseMove(TShiftState Shift, int X, int Y);
  void DXDraw1MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormKeyDown(uint16_t& Key, TShiftState Shift);
  void ToggleFullScreen();
  // Progress record "pass.dat" in DataDir.
  void ReadProgress();
  void WriteProgress();
  // Records file "record.dat" beside "pass.dat": read at start-up, written
  // when a record or the assist line's switch changes.
  void ReadRecords();
  void WriteRecords();
  bool RecordsUnsaved = false;  // a record set in a frame, written at its end
  // The debug overlay line; play adds StageReached.
  void DrawDebugOverlay(TCanvas& canvas, bool withStageReached);
  // F2: the help panel of the scene, open until any key or click.
  void ShowHelp();

  // --- Stage start and play (game/) ---
  void DrawIntroFrame(int LagCount);     // scene 4
  void PlayFrame(int LagCount);          // scene 5: rules drawn by a painter, overlays
  void DrawPlayOverlay(int LagCount);
  void DrawPlayButtons();                // scenes 5 and 7
  void PlayHover(int X, int Y);          // scenes 5 and 7
  void PlayPress();                      // scene 5

  // --- Play assists (game/assists.cpp), on keys the design leaves unused ---
  void UndoKey();                        // Z, Backspace
  void HintKey();                        // H
  void AssistLineKey();                  // Tab
  void TakeHintAnswer();                 // each play frame, before the rules
  void WatchKey();                       // F6 in a test play
  void WatchStep();                      // each play frame, after the hint's answer
  void StopWatch();                      // any key or click while watching
  void NoteClear();                      // the frame in which the stage was cleared
  void DrawHintMark(int LagCount);       // sprites, before the play text
  void DrawAssistText(TCanvas& canvas, int stageTextWidth);

  // --- Screens (screens/) ---
  void LogoStartFrame();                 // scene 0
  void LogoFrame();                      // scene 1
  void LogoPress();
  void TitleFrame(int LagCount);         // scene 2
  void TitleHover(int X, int Y);
  void TitlePress();
  void TitleKey(uint16_t Key);           // Left, Right, Enter
  void TitleLeftArrow();
  void TitleRightArrow();
  void TitleStart();
  void EndingBannerFrame(int LagCount);  // scene 8
  void EndingMessagesFrame(int LagCount);  // scene 9
  void EndingHover(int X, int Y);
  void EndingPress();
  // The built-in or edited stage grid with its ring, as the editor draws it.
  void DrawStageGrid(const std::string& stage);

  // --- Editor (editor/) ---
  void EditorResetFrame();               // scene 6
  void EditorFrame();                    // scene 7
  void EditorHover(int X, int Y);
  void EditorPress(TMouseButton Button);
  void SaveStage();
  void LoadStage();
  // Records the reset of the grid as a step of the history, then resets it
  // (scene 6): the Reset button, a LOAD that failed.
  void ResetEditorAsStep();
  // Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z, in the editor.
  void EditorUndoKey(bool redo);
  // F5 in the editor: the solver's answer for the edited stage in a box.
  void EditorCheckKey();

  // Drawing helpers for the scene code.
  TDirectDrawSurface& Surface() { return DXDraw1.Surface(); }
  // The sprite of a tile digit with its top-left at (x, y), as the intro,
  // the play board, the editor's grid and the ending show it: blocks and
  // arrows from Tiles, hazards and targets in `pattern`; nothing for 0, 8,
  // 9 or any other character.
  void DrawTile(char digit, int x, int y, int pattern);
  TPictureCollectionItem& Image(int index) { return DXImageList1.Items[index]; }

  // TDXForm
  void DoMouseMove(TShiftState shift, int x, int y) override { DXDraw1MouseMove(shift, x, y); }
  void DoMouseDown(TMouseButton b, TShiftState shift, int x, int y) override { DXDraw1MouseDown(b, shift, x, y); }
  void DoKeyDown(uint16_t& key, TShiftState shift) override { FormKeyDown(key, shift); }
  void DoDestroy() override;

 private:
  bool destroyed_ = false;
};
