// The play of one stage, frame by frame: everything the rules read and
// change, and nothing else. The game keeps one for the stage on the screen;
// the solver copies them freely, and an undo step is one.
#pragma once
#include <cstdint>
#include <string>

#include "game/rules/board.h"

enum TOutcome : int32_t { ocPlaying = 0, ocFailed = 1, ocCleared = 2 };

// Sound indices of the wave list; PendingSound holds index + 1.
enum TSoundIndex : int32_t {
  SndStageStart = 0, SndHover = 1, SndJingle = 2, SndClear = 3, SndPop = 4,
  SndHit = 5, SndFail = 6, SndClick = 7, SndTitle = 8,
};

// Drops fly in slots 1..DropSlots; index 0 of the drop arrays is unused.
constexpr int DropSlots = 4;

struct TPlayState {
  std::string Board;  // the 280-character board (BuildBoard)
  int32_t Outcome = ocPlaying;
  int32_t TargetsLeft = 0;
  // Frames each dissolving target has shrunk, [column 1..18][row 1..12];
  // index 0 unused.
  int32_t DissolveTick[StageCols + 1][StageRows + 1] = {};
  // Each slot's drop: its top-left pixel and direction (DirNone: free).
  int32_t DropX[DropSlots + 1] = {}, DropY[DropSlots + 1] = {}, DropDir[DropSlots + 1] = {};
  int32_t Speed = 0;      // pixels a drop moves a frame (the keys 1..9)
  int32_t AnimTick = 0;   // 0..19, a frame count for the tiles' animation
  int32_t BurstX = 0, BurstY = 0;  // where the stage failed
  int32_t BannerSize = 0;          // the outcome banner's font size, grown by the play screen
  // The one sound request of the frame, for every scene: index + 1, 0 none;
  // the last request wins.
  int32_t PendingSound = 0;
};

// Queues sound s for the end of the frame (the last request wins).
inline void QueueSound(TPlayState& play, TSoundIndex s) { play.PendingSound = int32_t(s) + 1; }
