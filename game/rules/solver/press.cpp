#include "game/rules/solver/press.h"

#include <stdexcept>

#include "game/rules/board.h"
#include "game/rules/drop_rules.h"

namespace {

// Drops move at the top speed: with one drop at a time the speed changes
// how long a press takes, never what it does.
constexpr int32_t SearchSpeed = 9;
// A press whose play has not settled after this many frames (a drop
// circling among arrows) is taken as endless, a dead end.
constexpr int64_t FrameCap = 200000;

bool AnyDropLive(const TGameState& gs) {
  for (int slot = 1; slot <= 4; ++slot)
    if (gs.DropDir[slot] > 0) return true;
  return false;
}

// Frames of the game's own play step until play has settled or ended.
TPressResult RunUntilSettled(TGameState& gs) {
  TPressResult result;
  for (;; ++result.Frames) {
    if (gs.Outcome == ocFailed) { result.Kind = TPressResult::Failed; break; }
    if (gs.Outcome == ocCleared) { result.Kind = TPressResult::Cleared; break; }
    if (!AnyDropLive(gs) && gs.Board.find('8') == std::string::npos) break;
    if (result.Frames >= FrameCap) { result.Kind = TPressResult::Endless; break; }
    PlayFrameRules(gs);
  }
  result.Board = gs.Board;
  result.TargetsLeft = gs.TargetsLeft;
  return result;
}

}  // namespace

TPressResult SettleStart(const std::string& stage) {
  TGameState gs;
  gs.Stage = 0;
  gs.EditStage = stage;
  gs.Speed = SearchSpeed;
  StartStage(gs);
  gs.Scene = scPlay;
  return RunUntilSettled(gs);
}

TPressResult SettlePlay(const TGameState& from) {
  TGameState gs;
  gs.Scene = scPlay;
  gs.Board = from.Board;
  gs.TargetsLeft = from.TargetsLeft;
  gs.Outcome = from.Outcome;
  // Drops already flying may meet: they keep the game's pace.
  gs.Speed = from.Speed > 0 ? from.Speed : SearchSpeed;
  for (int slot = 1; slot <= 4; ++slot) {
    gs.DropX[slot] = from.DropX[slot];
    gs.DropY[slot] = from.DropY[slot];
    gs.DropDir[slot] = from.DropDir[slot];
  }
  for (int col = 1; col <= StageCols; ++col)
    for (int row = 1; row <= StageRows; ++row) gs.DissolveTick[col][row] = from.DissolveTick[col][row];
  return RunUntilSettled(gs);
}

TPressResult PlayPress(const std::string& board, int32_t targetsLeft, TCell cell) {
  TGameState gs;
  gs.Scene = scPlay;
  gs.Board = board;
  gs.TargetsLeft = targetsLeft;
  gs.Outcome = ocPlaying;
  gs.Speed = SearchSpeed;
  gs.MouseX = cell.Col * 32;
  gs.MouseY = cell.Row * 32;
  LaunchDrop(gs);
  return RunUntilSettled(gs);
}

std::vector<TCell> ArrowCells(const std::string& board) {
  std::vector<TCell> cells;
  for (int row = 0; row < BoardRows; ++row) {
    for (int col = 0; col < BoardCols; ++col) {
      const size_t index = size_t(BoardIndex(col, row));
      if (index >= board.size()) return cells;
      if (board[index] >= '2' && board[index] <= '5') cells.push_back({col, row});
    }
  }
  return cells;
}

TStageLack StageLack(const std::string& stage) {
  if (stage.find_first_of("78") == std::string::npos) return TStageLack::NoTarget;
  if (stage.find_first_of("2345") == std::string::npos) return TStageLack::NoArrow;
  return TStageLack::None;
}

std::string FormatCells(const std::vector<TCell>& cells) {
  std::string text;
  for (const TCell& c : cells) {
    if (!text.empty()) text += ' ';
    text += '(' + std::to_string(c.Col) + ',' + std::to_string(c.Row) + ')';
  }
  return text;
}

std::vector<TCell> ParseCells(const std::string& text) {
  std::vector<TCell> cells;
  size_t i = 0;
  auto number = [&](char end) {
    size_t stop = text.find(end, i);
    if (stop == std::string::npos || stop == i) throw std::invalid_argument("bad cell list: " + text);
    int value = 0;
    for (size_t k = i; k < stop; ++k) {
      if (text[k] < '0' || text[k] > '9' || stop - i > 3) throw std::invalid_argument("bad cell list: " + text);
      value = value * 10 + (text[k] - '0');
    }
    i = stop + 1;
    return value;
  };
  while (i < text.size()) {
    if (text[i] == ' ') { ++i; continue; }
    if (text[i] != '(') throw std::invalid_argument("bad cell list: " + text);
    ++i;
    TCell c;
    c.Col = number(',');
    c.Row = number(')');
    if (c.Col >= BoardCols || c.Row >= BoardRows) throw std::invalid_argument("cell off the board: " + text);
    cells.push_back(c);
  }
  return cells;
}
