/*
 * Plays a stage one frame at a time on a TPlayState, which holds all that lasts between calls.
 * StartPlay sets it up, LaunchDrop turns a press into a flying drop, and PlayFrameRules moves the
 * drops before it walks the board to count dissolves. A hit takes two steps: the drop turns the
 * target into an "8" at once, but TargetsLeft falls only when StepDissolve ends it. Sounds share
 * one slot, so the order of QueueSound calls decides which is heard.
 */
#include "game/rules/drop_rules.h"

#include <algorithm>

#include "game/rules/board.h"

namespace {

// A cell outside the board (only from corrupted drop positions) reads as a
// block, so the drop stops there.
char ReadCell(const TPlayState& play, int col, int row) {
  if (!InsideBoard(col, row)) return TileBlock;
  const size_t index = size_t(BoardIndex(col, row));
  return index < play.Board.size() ? play.Board[index] : TileBlock;
}

void WriteCell(TPlayState& play, int col, int row, char digit) {
  if (!InsideBoard(col, row)) return;
  const size_t index = size_t(BoardIndex(col, row));
  if (index < play.Board.size()) play.Board[index] = digit;
}

// Leaves the drops in their slots: the rest of this frame still runs, and PlayFrameRules frees
// them at the start of the next.
void Fail(TPlayState& play, int col, int row) {
  play.Outcome = ocFailed;
  QueueSound(play, SndFail);
  play.BurstX = col * CellPixels;
  play.BurstY = row * CellPixels;
}

// The drop of slot reaches the arrow at (col, row) and pushes it on: the
// arrow moves one cell the drop's way and turns a quarter clockwise, and the
// drop flies on from the arrow's new cell in the arrow's new direction.
void PushArrow(TPlayState& play, int slot, int col, int row, char arrow) {
  // A drop flying right into an up arrow "2" at (5, 3) moves it to (6, 3) as "3" and flies on
  // right from pixel (192, 96).
  int destCol = col, destRow = row;
  StepCell(play.DropDir[slot], destCol, destRow);
  // A destination outside the board (a ring arrow pushed outward) is
  // neither read nor written: the drop ends and the arrow stays.
  if (!InsideBoard(destCol, destRow)) {
    play.DropDir[slot] = DirNone;
    return;
  }
  // Queued first, so that the fail sound replaces it when the destination is taken.
  QueueSound(play, SndPop);
  WriteCell(play, col, row, TileEmpty);
  const char turned = TurnedArrow(arrow);
  // Read before the turned arrow overwrites it; anything but an empty cell fails the stage, a
  // dissolving target too.
  if (ReadCell(play, destCol, destRow) != TileEmpty) Fail(play, destCol, destRow);
  WriteCell(play, destCol, destRow, turned);
  play.DropDir[slot] = ArrowDir(turned);
  play.DropX[slot] = destCol * CellPixels;
  play.DropY[slot] = destRow * CellPixels;
}

void ActOnReachedCell(TPlayState& play, int slot) {
  int col = 0, row = 0;
  ReachedCell(play.DropX[slot], play.DropY[slot], play.DropDir[slot], col, row);
  const char cell = ReadCell(play, col, row);
  switch (cell) {
    // A slow drop finds the same cell for several frames while crossing it, so passing must change
    // nothing.
    case TileEmpty: case TileDissolving: case '9':
      break;
    case TileTarget:
      play.DropDir[slot] = DirNone;
      WriteCell(play, col, row, TileDissolving);
      if (InsideStage(col, row)) play.DissolveTick[col][row] = 0;
      QueueSound(play, SndHit);
      break;
    case TileHazard:
      Fail(play, col, row);
      break;
    case TileArrowUp: case TileArrowRight: case TileArrowDown: case TileArrowLeft:
      PushArrow(play, slot, col, row, cell);
      break;
    default:
      // A block, and any character that is no tile: the drop stops.
      play.DropDir[slot] = DirNone;
      break;
  }
}

}  // namespace

void MoveDrop(int dir, int speed, int32_t& x, int32_t& y) {
  switch (dir) {
    case DirUp: y -= speed; break;
    case DirRight: x += speed; break;
    case DirDown: y += speed; break;
    case DirLeft: x -= speed; break;
  }
}

// Right and down lead with the far edge, hence the extra cell: launched right from x = 96 at speed
// 9, a drop is at 105, and 105 / 32 + 1 gives column 4. Launched left it is at 87, which gives
// column 2, so it does not hit the arrow it came from.
void ReachedCell(int32_t x, int32_t y, int dir, int& col, int& row) {
  col = x / CellPixels;
  row = y / CellPixels;
  if (dir == DirRight) ++col;
  if (dir == DirDown) ++row;
}

void StartPlay(TPlayState& play, const std::string& stage) {
  QueueSound(play, SndStageStart);
  play.Outcome = ocPlaying;
  play.BannerSize = 0;
  play.TargetsLeft = 0;
  for (int slot = 1; slot <= DropSlots; ++slot) play.DropDir[slot] = DirNone;
  for (int row = 1; row <= StageRows; ++row) {
    for (int col = 1; col <= StageCols; ++col) {
      const size_t pos = size_t(StageIndex(col, row));
      if (pos < stage.size() && stage[pos] == TileTarget) ++play.TargetsLeft;
      play.DissolveTick[col][row] = 0;
    }
  }
  play.Board = BuildBoard(stage);
}

bool AnyDropLive(const TPlayState& play) {
  for (int slot = 1; slot <= DropSlots; ++slot)
    if (play.DropDir[slot] != DirNone) return true;
  return false;
}

bool Settled(const TPlayState& play) {
  return !AnyDropLive(play) && play.Board.find(TileDissolving) == std::string::npos;
}

void LaunchDrop(TPlayState& play, int32_t x, int32_t y) {
  if (play.Outcome != ocPlaying) return;
  // Tested before dividing, since -5 / 32 is 0 and would pass as column 0.
  if (x < 0 || y < 0) return;
  const int col = x / CellPixels;
  const int row = y / CellPixels;
  if (!InsideBoard(col, row)) return;
  const char cell = ReadCell(play, col, row);
  if (!IsArrow(cell)) return;
  QueueSound(play, SndPop);
  for (int slot = 1; slot <= DropSlots; ++slot) {
    if (play.DropDir[slot] != DirNone) continue;
    play.DropDir[slot] = ArrowDir(cell);
    play.DropX[slot] = col * CellPixels;
    play.DropY[slot] = row * CellPixels;
    return;
  }
  // No slot was free; this also drops a sound that was still pending from before the press.
  play.PendingSound = 0;
}

void StepDrops(TPlayState& play, TDropPainter* painter) {
  // An arrow pushed by a lower slot is already in its new cell when a higher slot reads the board.
  for (int slot = 1; slot <= DropSlots; ++slot) {
    if (play.DropDir[slot] <= DirNone) continue;
    if (painter) painter->DrawDrop(play.DropX[slot], play.DropY[slot], play.DropDir[slot]);
    MoveDrop(play.DropDir[slot], play.Speed, play.DropX[slot], play.DropY[slot]);
    ActOnReachedCell(play, slot);
  }
}

void StepDissolve(TPlayState& play, int col, int row) {
  if (!InsideStage(col, row)) return;
  play.DissolveTick[col][row] += 1;
  // The count reaches 80 in the 80th board pass, counting the one in the frame of the hit.
  if (play.DissolveTick[col][row] > 79) {
    WriteCell(play, col, row, TileEmpty);
    play.TargetsLeft -= 1;
    // A stage that has failed, even earlier in this frame, cannot become cleared by its last
    // dissolve.
    if (play.TargetsLeft < 1 && play.Outcome == ocPlaying) {
      play.Outcome = ocCleared;
      QueueSound(play, SndClear);
    }
  }
}

void DrawBoardAndDissolve(TPlayState& play, TPlayPainter* painter) {
  const size_t cells = std::min(play.Board.size(), size_t(BoardSize));
  for (size_t index = 0; index < cells; ++index) {
    // With nothing to draw, straight on to the next dissolving cell.
    if (!painter && (index = play.Board.find(TileDissolving, index)) >= cells) break;
    const char digit = play.Board[index];
    const int col = int(index) % BoardCols, row = int(index) / BoardCols;
    if (painter) painter->DrawBoardCell(col, row, digit);
    if (digit == TileDissolving) StepDissolve(play, col, row);
  }
}

void PlayFrameRules(TPlayState& play, TPlayPainter* painter) {
  if (play.Outcome != ocPlaying)
    for (int slot = 1; slot <= DropSlots; ++slot) play.DropDir[slot] = DirNone;
  StepDrops(play, painter);
  DrawBoardAndDissolve(play, painter);
  play.AnimTick = play.AnimTick + 1 > 19 ? 0 : play.AnimTick + 1;
}
