// Form1: its components, the create handler and the display handlers.
#include "app/form1.h"

#include "app/data_folders.h"
#include "assets/catalogue.h"
#include "platform/backend.h"
#include "platform/translation.h"

namespace {
// The description is looked up where the dialog shows it.
const char* const StageFileFilter = N_("ムルカ２ﾃﾞｰﾀｰﾌｧｲﾙ(.zbo)") "|*.zbo";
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
      Game({app, DXDraw1, DXImageList1, DXTimer1, MediaPlayer1, OpenDialog1, SaveDialog1}, std::move(dataDir), seed) {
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
  Game.Create();
  DXDraw1.HideCursor();
  DXImageList1.Items.MakeColorTable();
  DXDraw1.DefColorTable = DXImageList1.Items.ColorTable;
  DXDraw1.ColorTable = DXDraw1.DefColorTable;
}

void TForm1::DXDraw1Initialize() {
  DXTimer1.SetEnabled(true, Application.Backend().Milliseconds());
}

void TForm1::DXDraw1Finalize() {
  DXTimer1.SetEnabled(false, Application.Backend().Milliseconds());
  Game.WriteProgress();
  if (Game.RecordsUnsaved) Game.WriteRecords();
}

void TForm1::DoDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  DXDraw1.Finalize();
  MediaPlayer1.Stop();
}
