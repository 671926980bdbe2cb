// The main window Form1: its components, and the handlers that run the game
// (game/game.h) on them: create, display, frame, pointer and keys.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "game/game.h"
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
  // EMCIDeviceError when none opens). Then the game is made and FormCreate
  // runs.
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

  // The game, drawing with the components above.
  TGame Game;

  // --- Handlers ---
  void FormCreate();
  void DXDraw1Initialize();
  void DXDraw1Finalize();
  void DXTimer1Timer(int LagCount);
  void DXDraw1MouseMove(TShiftState Shift, int X, int Y);
  void DXDraw1MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormKeyDown(uint16_t& Key, TShiftState Shift);
  // A game controller's button, as the key of the scene it stands for.
  void FormPadDown(TPadButton Button);
  void ToggleFullScreen();

  // TDXForm
  void DoMouseMove(TShiftState shift, int x, int y) override { DXDraw1MouseMove(shift, x, y); }
  void DoMouseDown(TMouseButton b, TShiftState shift, int x, int y) override { DXDraw1MouseDown(b, shift, x, y); }
  void DoKeyDown(uint16_t& key, TShiftState shift) override { FormKeyDown(key, shift); }
  void DoPaste(const std::string& text) override { Game.Paste(text); }
  void DoOpen(const std::string& what) override { Game.OpenStage(what); }
  void DoPadDown(TPadButton button) override { FormPadDown(button); }
  void DoDestroy() override;

 private:
  bool destroyed_ = false;
};
