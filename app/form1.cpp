// Form1: its components, the create handler and the display handlers.
#include "app/form1.h"

#include "app/data_folders.h"
#include "app/progress.h"
#include "app/records.h"
#include "assets/catalogue.h"
#include "game/rules/stage_table.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/folders.h"

namespace {
const char* const StageFileFilter = "ムルカ２ﾃﾞｰﾀｰﾌｧｲﾙ(.zbo)|*.zbo";
}

TForm1::TForm1(TApplication& app, std::string dataDir, uint64_t seed,
               const std::vector<std::string>& musicPlaces)
    : TDXForm(app.Backend()),
      Application(app),
      DXDraw1(app.Backend(), app.Text()),
      DXSound1(app.Backend()),
      MediaPlayer1(app.Backend()),
      OpenDialog1(app),
      SaveDialog1(app),
      DataDir(std::move(dataDir)),
      HintSearch(app.Backend()),
      Rng(seed) {
  // Components in the order the window builds them.
  DXDraw1.ImageList = &DXImageList1;
  DXDraw1.Options = doFullScreen;
  DXDraw1.OnInitialize = [this] { DXDraw1Initialize(); };
  DXDraw1.OnFinalize = [this] { DXDraw1Finalize(); };
  LoadImageList(DXImageList1);
  DXSound1.Initialize();  // no device: the game runs silently
  LoadWaveList(DXWaveList1, DXSound1);
  DXTimer1.ActiveOnly = true;
  DXTimer1.Interval = 0;
  DXTimer1.OnTimer = [this](int lag) { DXTimer1Timer(lag); };
  // The bare name is looked up in the directory the program started in.
  OpenMusicFrom(MediaPlayer1, musicPlaces);
  OpenDialog1.Filter = StageFileFilter;
  SaveDialog1.Filter = StageFileFilter;
  SaveDialog1.DefaultExt = "zbo";
  Application.Display = &DXDraw1;
  Application.IdleTimer = &DXTimer1;

  FormCreate();
}

TForm1::~TForm1() {
  if (Application.Display == &DXDraw1) Application.Display = nullptr;
  if (Application.IdleTimer == &DXTimer1) Application.IdleTimer = nullptr;
}

void TForm1::FormCreate() {
  BorderStyle = bsNone;
  SetCurrentFolder(DataDir);  // its failure shows when a file is used
  ReadProgress();
  ReadRecords();
  DXDraw1.HideCursor();
  // The generator was seeded when the form was built (from the clock in the
  // game, fixed in replays).
  GameState.Scene = scLogoStart;
  GameState.Play.Speed = 2;
  GameState.Play.BannerSize = 0;
  FillStageTable(GameState);
  DXImageList1.Items.MakeColorTable();
  DXDraw1.DefColorTable = DXImageList1.Items.ColorTable;
  DXDraw1.ColorTable = DXDraw1.DefColorTable;
}

void TForm1::DXDraw1Initialize() {
  DXTimer1.SetEnabled(true, Application.Backend().Milliseconds());
}

void TForm1::DXDraw1Finalize() {
  DXTimer1.SetEnabled(false, Application.Backend().Milliseconds());
  WriteProgress();
  if (RecordsUnsaved) WriteRecords();
}

void TForm1::ReadProgress() {
  GameState.StageReached = ReadProgressFile(DataDir + "/pass.dat");
}

void TForm1::WriteProgress() {
  // The stage-file dialogs move the working directory; the record belongs in
  // the data folder.
  SetCurrentFolder(DataDir);
  try {
    WriteProgressFile(DataDir + "/pass.dat", GameState.StageReached);
  } catch (const EInOutError& e) {
    // Reported while the display still shows the last frame; the old record
    // stays whole and the switch or the exit goes on.
    Application.ShowError(e.what());
  }
}

void TForm1::ReadRecords() { SetRecords(GameState, ReadRecordFile(DataDir + "/record.dat")); }

void TForm1::WriteRecords() {
  RecordsUnsaved = false;
  try {
    SetRecords(GameState, WriteRecordFile(DataDir + "/record.dat", RecordsOf(GameState)));
  } catch (const EInOutError& e) {
    // The records stay in memory and go with the next change; nothing else
    // is lost.
    Application.ShowError(e.what());
  }
}

void TForm1::DoDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  DXDraw1.Finalize();
  MediaPlayer1.Stop();
}
