#include "game/rules/solver/press.h"

#include <algorithm>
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

// With no drop in flight, a frame does nothing but count every dissolve on
// until the first of them ends. Counts those quiet frames on at once and
// gives how many they were, so the next real frame is the one in which a
// dissolve ends. None when a dissolving cell lies in the ring, which owns
// no counter and never ends (left to the frame cap); never beyond `most`.
int64_t SkipQuietFrames(TPlayState& play, int64_t most) {
  int32_t soonest = 0;
  const std::string& board = play.Board;
  for (size_t index = board.find(TileDissolving); index != std::string::npos;
       index = board.find(TileDissolving, index + 1)) {
    const int col = int(index) % BoardCols, row = int(index) / BoardCols;
    if (!InsideStage(col, row)) return 0;
    // StepDissolve counts first, then ends the dissolve past 79.
    const int32_t left = std::max(1, 80 - play.DissolveTick[col][row]);
    if (soonest == 0 || left < soonest) soonest = left;
  }
  const int32_t skip = int32_t(std::min<int64_t>(soonest - 1, most));
  if (skip <= 0) return 0;
  for (size_t index = board.find(TileDissolving); index != std::string::npos;
       index = board.find(TileDissolving, index + 1))
    play.DissolveTick[int(index) % BoardCols][int(index) / BoardCols] += skip;
  play.AnimTick = (play.AnimTick + skip) % 20;
  return skip;
}

// The slot of the one drop in flight while nothing else can change the
// board (no other drop, the outcome open; the caller knows whether
// anything dissolves); else 0.
int LoneDrop(const TPlayState& play) {
  int lone = 0;
  for (int slot = 1; slot <= 4; ++slot) {
    if (play.DropDir[slot] <= 0) continue;
    if (lone != 0) return 0;
    lone = slot;
  }
  return play.Outcome == ocPlaying ? lone : 0;
}

// After a frame in which the lone drop flew on from the cell it reached,
// every frame until it reaches the next cell finds that same cell again,
// which lets it pass: moves it through those frames at once and gives how
// many they were (never beyond `most`).
int64_t SkipFlightFrames(TPlayState& play, int slot, int64_t most) {
  const int dir = play.DropDir[slot];
  int col = 0, row = 0;
  ReachedCell(play.DropX[slot], play.DropY[slot], dir, col, row);
  int64_t skipped = 0;
  while (skipped < most) {
    int32_t x = play.DropX[slot], y = play.DropY[slot];
    MoveDrop(dir, play.Speed, x, y);
    int nextCol = 0, nextRow = 0;
    ReachedCell(x, y, dir, nextCol, nextRow);
    if (nextCol != col || nextRow != row) break;
    play.DropX[slot] = x;
    play.DropY[slot] = y;
    ++skipped;
  }
  play.AnimTick = int32_t((play.AnimTick + skipped) % 20);
  return skipped;
}

// Frames of the game's own play step until play has settled or ended.
// Frames in which nothing can happen are counted, not played: those in
// which only dissolves count on, and those in which a lone drop crosses a
// cell it has already passed.
TPressResult RunUntilSettled(TPlayState& play) {
  TPressResult result;
  // Whether the board is known to hold no "8": only a drop that ends can
  // make one.
  bool noneDissolving = false;
  for (;; ++result.Frames) {
    if (play.Outcome == ocFailed) { result.Kind = TPressResult::Failed; break; }
    if (play.Outcome == ocCleared) { result.Kind = TPressResult::Cleared; break; }
    if (Settled(play)) break;
    const bool dropLive = AnyDropLive(play);
    if (!dropLive) result.Frames += SkipQuietFrames(play, FrameCap - result.Frames);
    if (result.Frames >= FrameCap) { result.Kind = TPressResult::Endless; break; }
    int lone = LoneDrop(play);
    if (lone != 0 && !noneDissolving) noneDissolving = play.Board.find(TileDissolving) == std::string::npos;
    if (!noneDissolving) lone = 0;
    const int dir = play.DropDir[lone];
    int32_t x = play.DropX[lone], y = play.DropY[lone];
    PlayFrameRules(play);
    if (lone == 0 || play.DropDir[lone] != dir || play.Outcome != ocPlaying) {
      noneDissolving = false;
      continue;
    }
    // Where a plain move puts it: anywhere else, a push placed it.
    MoveDrop(dir, play.Speed, x, y);
    if (play.DropX[lone] == x && play.DropY[lone] == y)
      result.Frames += SkipFlightFrames(play, lone, FrameCap - result.Frames - 1);
  }
  result.Board = play.Board;
  result.TargetsLeft = play.TargetsLeft;
  return result;
}

}  // namespace

TPressResult SettleStart(const std::string& stage) {
  TPlayState play;
  play.Speed = SearchSpeed;
  StartPlay(play, stage);
  return RunUntilSettled(play);
}

TPressResult SettlePlay(const TPlayState& from) {
  TPlayState play = from;
  // Drops already flying may meet: they keep the game's pace.
  if (play.Speed <= 0) play.Speed = SearchSpeed;
  return RunUntilSettled(play);
}

TPressResult PlayPress(const std::string& board, int32_t targetsLeft, TCell cell) {
  TPlayState play;
  play.Board = board;
  play.TargetsLeft = targetsLeft;
  play.Speed = SearchSpeed;
  LaunchDrop(play, cell.Col * CellPixels, cell.Row * CellPixels);
  return RunUntilSettled(play);
}

std::vector<TCell> ArrowCells(const std::string& board) {
  std::vector<TCell> cells;
  for (int row = 0; row < BoardRows; ++row) {
    for (int col = 0; col < BoardCols; ++col) {
      const size_t index = size_t(BoardIndex(col, row));
      if (index >= board.size()) return cells;
      if (IsArrow(board[index])) cells.push_back({col, row});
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
