// The one record of game state that every handler and scene block shares.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "editor/editor_history.h"

enum TScene : uint8_t {
  scLogoStart = 0, scLogo = 1, scTitle = 2, scStageStart = 3, scStageIntro = 4,
  scPlay = 5, scEditorReset = 6, scEditor = 7, scEndingBanner = 8, scEndingMessages = 9,
};

enum TOutcome : int32_t { ocPlaying = 0, ocFailed = 1, ocCleared = 2 };

constexpr int32_t StageCount = 50;

// Sound indices of the wave list; PendingSound holds index + 1.
enum TSoundIndex : int32_t {
  SndStageStart = 0, SndHover = 1, SndJingle = 2, SndClear = 3, SndPop = 4,
  SndHit = 5, SndFail = 6, SndClick = 7, SndTitle = 8,
};

// Image indices of the image list.
enum TImageIndex : int {
  imgTiles = 0, imgDrop = 1, imgHazard = 2, imgTarget = 3, imgBurst = 4,
  imgResetButton = 5, imgTitleButton = 6, imgLogo = 7, imgSTART = 8, imgEDIT = 9,
  imgRIGHT = 10, imgLEFT = 11, imgCellCursor = 12, imgLOAD = 13, imgSAVE = 14,
  imgPointer = 15,
};

struct TGameState {
  uint8_t Scene = 0;
  int32_t Clock = 0;
  int32_t PendingSound = 0;
  int32_t MouseX = 0, MouseY = 0;
  int32_t Stage = 0;
  int32_t StageReached = 0;
  std::array<std::string, StageCount + 1> StageTable;  // 1..StageCount; [0] unused
  std::string Board;
  int32_t Outcome = ocPlaying;
  int32_t TargetsLeft = 0;
  int32_t DissolveTick[19][13] = {};  // [column 1..18][row 1..12]; index 0 unused
  int32_t DropX[5] = {}, DropY[5] = {}, DropDir[5] = {};  // slots 1..4; index 0 unused
  int32_t Speed = 0;
  int32_t AnimTick = 0;
  int32_t BurstX = 0, BurstY = 0;
  int32_t BannerSize = 0;
  std::string EditStage;
  std::string EditName;
  int32_t CursorCol = 0, CursorRow = 0;
  int32_t PaintTile = 0;
  bool PaintDrag = false;
  bool DebugOverlay = false;
  int32_t HoverReset = 0, HoverTitle = 0, HoverNext = 0, HoverPlayEdit = 0;
  int32_t HoverTest = 0, HoverLoad = 0, HoverSave = 0;
  int32_t HoverLeft = 0, HoverRight = 0, HoverStart = 0, HoverEdit = 0;

  // The editor's undo and redo, on keys the design leaves unused: kept over
  // test plays, emptied when the title's EDIT opens the editor.
  TEditorHistory EditHistory;
};

// Queues sound index s for the end of the frame (the last request wins).
inline void QueueSound(TGameState& gs, TSoundIndex s) { gs.PendingSound = int32_t(s) + 1; }
