// The game object: its files (progress and records), the debug overlay and
// the drawing helpers the scenes share.
#include "game/game.h"

#include <algorithm>

#include "assets/catalogue.h"
#include "game/colors.h"
#include "game/progress.h"
#include "game/records.h"
#include "platform/canvas.h"
#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/translation.h"

// The indices the game names its sheets and sounds by, against the
// catalogue the lists are filled from.
static_assert(imgPointer + 1 == SheetCount, "TImageIndex names every sheet of the catalogue");
static_assert(SndTitle + 1 == SoundCount, "TSoundIndex names every sound of the catalogue");

TGame::TGame(const TGameComponents& components, std::string dataDir, uint64_t seed)
    : TGameComponents(components),
      DataDir(std::move(dataDir)),
      Search(components.Application.Backend()),
      Rng(seed) {}

void TGame::Create() {
  SetCurrentFolder(DataDir);  // its failure shows when a file is used
  ReadProgress();
  ReadRecords();
  // The generator was seeded when the game was built (from the clock in
  // the game, fixed in replays).
  GameState.Scene = scLogoStart;
  GameState.Play.Speed = 2;
  GameState.Play.BannerSize = 0;
  FillStageTable(GameState);
}

void TGame::ReadProgress() {
  GameState.StageReached = ReadProgressFile(DataDir + "/pass.dat");
  savedStageReached_ = GameState.StageReached;
}

void TGame::WriteProgress() {
  // The stage-file dialogs move the working directory; the record belongs in
  // the data folder.
  SetCurrentFolder(DataDir);
  try {
    WriteProgressFile(DataDir + "/pass.dat", GameState.StageReached);
    savedStageReached_ = GameState.StageReached;
  } catch (const EInOutError& e) {
    // Reported while the display still shows the last frame; the old record
    // stays whole and the switch or the exit goes on.
    Application.ShowError(e.what());
  }
}

std::string TGame::KeepProgress(bool leaving) {
  const int32_t reached = GameState.StageReached;
  if (!leaving && reached <= savedStageReached_) return {};
  savedStageReached_ = reached;  // a failed write is told once, not every frame
  try {
    WriteProgressFile(DataDir + "/pass.dat", reached);
  } catch (const EInOutError& e) {
    return e.what();
  }
  return {};
}

void TGame::TakeKeptProgress() {
  GameState.StageReached = std::max(GameState.StageReached, ReadProgressFile(DataDir + "/pass.dat"));
  const std::optional<TRecords> kept = ReadRecordFileIfAny(DataDir + "/record.dat");
  if (!kept) return;
  TRecords merged = MergeRecords(RecordsOf(GameState), *kept);
  merged.AssistLine = kept->AssistLine;  // the switch as last changed
  SetRecords(GameState, merged);
}

void TGame::ReadRecords() {
  SetRecords(GameState, ReadRecordFile(DataDir + "/record.dat"));
  // The switch made in an earlier game; a language whose catalogue has gone
  // leaves the one chosen at start.
  if (!GameState.Language.empty()) SetLanguage(GameState.Language);
}

void TGame::WriteRecords() {
  RecordsUnsaved = false;
  try {
    SetRecords(GameState, WriteRecordFile(DataDir + "/record.dat", RecordsOf(GameState)));
  } catch (const EInOutError& e) {
    // The records stay in memory and go with the next change; nothing else
    // is lost.
    Application.ShowError(e.what());
  }
}

void TGame::DrawDebugOverlay(TCanvas& canvas, bool withStageReached) {
  canvas.Brush.Style = bsSolid;
  canvas.Font.Size = 10;
  canvas.Font.Color = ColorRed;
  std::string line = std::to_string(DXTimer1.FrameRate()) + " " + std::to_string(DXTimer1.LagCount()) + " " +
                     std::to_string(GameState.Play.TargetsLeft);
  if (withStageReached) line += " " + std::to_string(GameState.StageReached);
  canvas.TextOut(0, 0, line);
  canvas.Brush.Style = bsClear;
}

void TGame::ConfirmBackToTitle() {
  QueueSound(GameState, SndClick);
  if (Application.ConfirmBox(_("タイトルに戻るゾボ？"))) GameState.Scene = scLogoStart;
}
