#include "game/rules/drop_rules.h"

#include <algorithm>

#include "game/rules/board.h"
#include "game/rules/press_history.h"
#include "game/rules/stage_table.h"

namespace {

// A cell outside the board (only from corrupted drop positions) reads as a
// block, so the drop stops there.
char ReadCell(const TGameState& gs, int col, int row) {
  if (!InsideBoard(col, row)) return '1';
  const size_t index = size_t(BoardIndex(col, row));
  return index < gs.Board.size() ? gs.Board[index] : '1';
}

void WriteCell(TGameState& gs, int col, int row, char digit) {
  if (!InsideBoard(col, row)) return;
  const size_t index = size_t(BoardIndex(col, row));
  if (index < gs.Board.size()) gs.Board[index] = digit;
}

void Advance(int dir, int& col, int& row) {
  switch (dir) {
    case 1: --row; break;
    case 2: ++col; break;
    case 3: ++row; break;
    case 4: --col; break;
  }
}

void Fail(TGameState& gs, int col, int row) {
  gs.Outcome = ocFailed;
  QueueSound(gs, SndFail);
  gs.BurstX = col * 32;
  gs.BurstY = row * 32;
}

// The drop of slot reaches the arrow at (col, row) and pushes it on.
void PushArrow(TGameState& gs, int slot, int col, int row, char arrow) {
  int destCol = col, destRow = row;
  Advance(gs.DropDir[slot], destCol, destRow);
  // Design decision: a destination outside the board (a ring arrow pushed
  // outward) is neither read nor written; the drop ends and the arrow stays.
  if (!InsideBoard(destCol, destRow)) {
    gs.DropDir[slot] = 0;
    return;
  }
  QueueSound(gs, SndPop);
  WriteCell(gs, col, row, '0');
  const char turned = arrow == '5' ? '2' : char(arrow + 1);
  if (ReadCell(gs, destCol, destRow) != '0') Fail(gs, destCol, destRow);
  WriteCell(gs, destCol, destRow, turned);
  gs.DropDir[slot] = turned - '1';
  gs.DropX[slot] = destCol * 32;
  gs.DropY[slot] = destRow * 32;
}

void ActOnReachedCell(TGameState& gs, int slot) {
  int col = 0, row = 0;
  ReachedCell(gs.DropX[slot], gs.DropY[slot], gs.DropDir[slot], col, row);
  const char cell = ReadCell(gs, col, row);
  switch (cell) {
    case '0': case '8': case '9':
      break;
    case '7':
      gs.DropDir[slot] = 0;
      WriteCell(gs, col, row, '8');
      if (InsideStage(col, row)) gs.DissolveTick[col][row] = 0;
      QueueSound(gs, SndHit);
      break;
    case '6':
      Fail(gs, col, row);
      break;
    case '2': case '3': case '4': case '5':
      PushArrow(gs, slot, col, row, cell);
      break;
    default:
      // A block, and by design decision any character that is no digit.
      gs.DropDir[slot] = 0;
      break;
  }
}

}  // namespace

void MoveDrop(int dir, int speed, int32_t& x, int32_t& y) {
  switch (dir) {
    case 1: y -= speed; break;
    case 2: x += speed; break;
    case 3: y += speed; break;
    case 4: x -= speed; break;
  }
}

void ReachedCell(int32_t x, int32_t y, int dir, int& col, int& row) {
  col = x / 32;
  row = y / 32;
  if (dir == 2) ++col;
  if (dir == 3) ++row;
}

void StartStage(TGameState& gs) {
  QueueSound(gs, SndStageStart);
  gs.Outcome = ocPlaying;
  gs.BannerSize = 0;
  gs.TargetsLeft = 0;
  gs.Clock = 0;
  // Design decision: no stage lies beyond the last; a start there (restart
  // key in the ending) plays the last stage again.
  if (gs.Stage > StageCount) gs.Stage = StageCount;
  if (gs.Stage > gs.StageReached) gs.StageReached = gs.Stage;
  if (gs.Stage == 50) gs.Speed = 9;
  for (int slot = 1; slot <= 4; ++slot) gs.DropDir[slot] = 0;
  gs.Scene = scStageIntro;
  gs.Board = StageString(gs, gs.Stage);
  for (int row = 1; row <= StageRows; ++row) {
    for (int col = 1; col <= StageCols; ++col) {
      const size_t pos = size_t(StageIndex(col, row));
      if (pos < gs.Board.size() && gs.Board[pos] == '7') ++gs.TargetsLeft;
      gs.DissolveTick[col][row] = 0;
    }
  }
  gs.Board = BuildBoard(gs.Board);
  ForgetAttempt(gs);
}

bool AnyDropLive(const TGameState& gs) {
  for (int slot = 1; slot <= 4; ++slot)
    if (gs.DropDir[slot] != 0) return true;
  return false;
}

void LaunchDrop(TGameState& gs) {
  if (gs.Outcome != ocPlaying) return;
  if (gs.MouseX < 0 || gs.MouseY < 0) return;
  const int col = gs.MouseX / 32;
  const int row = gs.MouseY / 32;
  if (!InsideBoard(col, row)) return;
  const char cell = ReadCell(gs, col, row);
  if (cell < '2' || cell > '5') return;
  QueueSound(gs, SndPop);
  for (int slot = 1; slot <= 4; ++slot) {
    if (gs.DropDir[slot] != 0) continue;
    gs.DropDir[slot] = cell - '1';
    gs.DropX[slot] = col * 32;
    gs.DropY[slot] = row * 32;
    return;
  }
  gs.PendingSound = 0;
}

void StepDrops(TGameState& gs, TDropPainter* painter) {
  for (int slot = 1; slot <= 4; ++slot) {
    if (gs.DropDir[slot] <= 0) continue;
    if (painter) painter->DrawDrop(gs.DropX[slot], gs.DropY[slot], gs.DropDir[slot]);
    MoveDrop(gs.DropDir[slot], gs.Speed, gs.DropX[slot], gs.DropY[slot]);
    ActOnReachedCell(gs, slot);
  }
}

void StepDissolve(TGameState& gs, int col, int row) {
  if (!InsideStage(col, row)) return;
  gs.DissolveTick[col][row] += 1;
  if (gs.DissolveTick[col][row] > 79) {
    WriteCell(gs, col, row, '0');
    gs.TargetsLeft -= 1;
    if (gs.TargetsLeft < 1 && gs.Outcome == ocPlaying) {
      gs.Outcome = ocCleared;
      QueueSound(gs, SndClear);
      // The next stage opens with the clear, not only when it starts: a
      // player who leaves before Next keeps it.
      if (gs.Stage >= 1 && gs.Stage < StageCount) gs.StageReached = std::max(gs.StageReached, gs.Stage + 1);
    }
  }
}

void DrawBoard(TGameState& gs, TPlayPainter* painter) {
  const size_t cells = std::min(gs.Board.size(), size_t(BoardSize));
  for (size_t index = 0; index < cells; ++index) {
    // With nothing to draw, straight on to the next dissolving cell.
    if (!painter && (index = gs.Board.find('8', index)) >= cells) break;
    const char digit = gs.Board[index];
    const int col = int(index) % BoardCols, row = int(index) / BoardCols;
    if (painter) painter->DrawBoardCell(col, row, digit);
    if (digit == '8') StepDissolve(gs, col, row);
  }
}

void PlayFrameRules(TGameState& gs, TPlayPainter* painter) {
  if (gs.Outcome != ocPlaying)
    for (int slot = 1; slot <= 4; ++slot) gs.DropDir[slot] = 0;
  StepDrops(gs, painter);
  DrawBoard(gs, painter);
  gs.AnimTick = gs.AnimTick + 1 > 19 ? 0 : gs.AnimTick + 1;
}
