// Small helpers to lay out test stages and play them with the pure rules.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "game/rules/board.h"
#include "game/rules/drop_rules.h"
#include "game/rules/stage_table.h"

struct TCellDigit {
  int col, row;  // stage cell, 1-based
  char digit;
};

// An empty stage with the given cells set.
inline std::string MakeStage(std::initializer_list<TCellDigit> cells) {
  std::string stage(size_t(StageLength), '0');
  for (const auto& c : cells) stage[size_t(StageIndex(c.col, c.row))] = c.digit;
  return stage;
}

// A game state in play on the given stage, played as stage 0.
inline TGameState PlayingState(const std::string& stage, int speed = 2) {
  TGameState gs;
  gs.EditStage = stage;
  gs.Stage = 0;
  gs.Speed = speed;
  StartStage(gs);
  gs.Scene = scPlay;
  gs.PendingSound = 0;
  return gs;
}

// A game state in play on built-in stage `stage`.
inline TGameState BuiltInPlayingState(int32_t stage, int speed = 2) {
  TGameState gs;
  FillStageTable(gs);
  gs.Stage = stage;
  gs.Speed = speed;
  StartStage(gs);
  gs.Scene = scPlay;
  return gs;
}

inline char Cell(const TGameState& gs, int col, int row) {
  return gs.Board[size_t(BoardIndex(col, row))];
}

// Presses on the middle of board cell (col, row).
inline void PressCell(TGameState& gs, int col, int row) {
  gs.MouseX = col * 32 + 16;
  gs.MouseY = row * 32 + 16;
  LaunchDrop(gs);
}

// Puts a drop into slot, on cell (col, row), heading dir.
inline void PlaceDrop(TGameState& gs, int slot, int col, int row, int dir) {
  gs.DropX[slot] = col * 32;
  gs.DropY[slot] = row * 32;
  gs.DropDir[slot] = dir;
}

// The first play field in which two game states differ, as text; empty when
// they agree on everything a play frame changes.
inline std::string PlayStateDifference(const TGameState& a, const TGameState& b) {
  if (a.Board != b.Board) return "Board";
  if (a.TargetsLeft != b.TargetsLeft) return "TargetsLeft";
  if (a.Outcome != b.Outcome) return "Outcome";
  if (a.AnimTick != b.AnimTick) return "AnimTick";
  if (a.PendingSound != b.PendingSound) return "PendingSound";
  if (a.BurstX != b.BurstX || a.BurstY != b.BurstY) return "Burst";
  for (int slot = 1; slot <= 4; ++slot)
    if (a.DropX[slot] != b.DropX[slot] || a.DropY[slot] != b.DropY[slot] || a.DropDir[slot] != b.DropDir[slot])
      return "drop slot " + std::to_string(slot);
  for (int col = 1; col <= StageCols; ++col)
    for (int row = 1; row <= StageRows; ++row)
      if (a.DissolveTick[col][row] != b.DissolveTick[col][row])
        return "DissolveTick " + std::to_string(col) + "," + std::to_string(row);
  return "";
}

// Play situations that a frame's rules and drawing must agree on: drops
// pushing, hitting, failing, several at once; dissolves ending; a decided
// outcome with drops still in their slots; a damaged short board.
struct TPlaySituation {
  const char* Name;
  TGameState State;
  int Frames;
};

inline std::vector<TPlaySituation> PlaySituations() {
  std::vector<TPlaySituation> all;
  {
    TGameState gs = BuiltInPlayingState(1);
    PressCell(gs, 1, 12);
    all.push_back({"stage 1, first press to its dissolve", gs, 380});
  }
  {
    TGameState gs = PlayingState(MakeStage({{3, 3, '3'}, {9, 3, '3'}, {10, 8, '7'}, {3, 6, '4'}, {3, 10, '7'},
                                             {12, 6, '5'}, {6, 6, '6'}, {15, 2, '4'}, {15, 9, '2'}, {2, 2, '7'}}),
                                  7);
    PressCell(gs, 3, 3);
    PressCell(gs, 3, 6);
    PressCell(gs, 12, 6);
    PressCell(gs, 15, 2);
    all.push_back({"four drops at once: pushes, hits, a hazard", gs, 200});
  }
  {
    TGameState gs = PlayingState(MakeStage({{4, 4, '8'}, {5, 4, '8'}, {18, 12, '8'}, {9, 9, '7'}}));
    gs.DissolveTick[4][4] = 79;
    gs.DissolveTick[5][4] = 40;
    gs.DissolveTick[18][12] = 79;
    gs.TargetsLeft = 2;
    all.push_back({"dissolves ending in board order, then cleared", gs, 60});
  }
  {
    TGameState gs = PlayingState(MakeStage({{2, 5, '3'}, {9, 5, '7'}, {6, 6, '8'}}));
    PressCell(gs, 2, 5);
    PlayFrameRules(gs);
    gs.Outcome = ocFailed;
    all.push_back({"decided outcome with a drop in its slot", gs, 90});
  }
  {
    TGameState gs = PlayingState(MakeStage({{2, 2, '3'}, {7, 2, 'x'}, {4, 2, '8'}}));
    PressCell(gs, 2, 2);
    gs.Board.resize(100);
    all.push_back({"a board cut short and a cell that is no digit", gs, 60});
  }
  return all;
}
