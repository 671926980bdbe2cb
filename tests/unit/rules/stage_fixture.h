// Small helpers to lay out test stages and play them with the pure rules.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "game/rules/board.h"
#include "game/rules/drop_rules.h"
#include "game/rules/play_state.h"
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

// A play state on the given stage, just started, nothing queued.
inline TPlayState PlayingState(const std::string& stage, int speed = 2) {
  TPlayState play;
  play.Speed = speed;
  StartPlay(play, stage);
  play.PendingSound = 0;
  return play;
}

// A play state on built-in stage `stage`, just started.
inline TPlayState BuiltInPlayingState(int32_t stage, int speed = 2) {
  TPlayState play;
  play.Speed = speed;
  StartPlay(play, BuiltInStages[stage]);
  return play;
}

inline char Cell(const TPlayState& gs, int col, int row) {
  return gs.Board[size_t(BoardIndex(col, row))];
}

// Presses on the middle of board cell (col, row).
inline void PressCell(TPlayState& play, int col, int row) { LaunchDrop(play, col * 32 + 16, row * 32 + 16); }

// Puts a drop into slot, on cell (col, row), heading dir.
inline void PlaceDrop(TPlayState& gs, int slot, int col, int row, int dir) {
  gs.DropX[slot] = col * 32;
  gs.DropY[slot] = row * 32;
  gs.DropDir[slot] = dir;
}

// The first play field in which two play states differ, as text; empty when
// they agree on everything a play frame changes.
inline std::string PlayStateDifference(const TPlayState& a, const TPlayState& b) {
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
  TPlayState State;
  int Frames;
};

inline std::vector<TPlaySituation> PlaySituations() {
  std::vector<TPlaySituation> all;
  {
    TPlayState gs = BuiltInPlayingState(1);
    PressCell(gs, 1, 12);
    all.push_back({"stage 1, first press to its dissolve", gs, 380});
  }
  {
    TPlayState gs = PlayingState(MakeStage({{3, 3, '3'}, {9, 3, '3'}, {10, 8, '7'}, {3, 6, '4'}, {3, 10, '7'},
                                             {12, 6, '5'}, {6, 6, '6'}, {15, 2, '4'}, {15, 9, '2'}, {2, 2, '7'}}),
                                  7);
    PressCell(gs, 3, 3);
    PressCell(gs, 3, 6);
    PressCell(gs, 12, 6);
    PressCell(gs, 15, 2);
    all.push_back({"four drops at once: pushes, hits, a hazard", gs, 200});
  }
  {
    TPlayState gs = PlayingState(MakeStage({{4, 4, '8'}, {5, 4, '8'}, {18, 12, '8'}, {9, 9, '7'}}));
    gs.DissolveTick[4][4] = 79;
    gs.DissolveTick[5][4] = 40;
    gs.DissolveTick[18][12] = 79;
    gs.TargetsLeft = 2;
    all.push_back({"dissolves ending in board order, then cleared", gs, 60});
  }
  {
    TPlayState gs = PlayingState(MakeStage({{2, 5, '3'}, {9, 5, '7'}, {6, 6, '8'}}));
    PressCell(gs, 2, 5);
    PlayFrameRules(gs);
    gs.Outcome = ocFailed;
    all.push_back({"decided outcome with a drop in its slot", gs, 90});
  }
  {
    TPlayState gs = PlayingState(MakeStage({{2, 2, '3'}, {7, 2, 'x'}, {4, 2, '8'}}));
    PressCell(gs, 2, 2);
    gs.Board.resize(100);
    all.push_back({"a board cut short and a cell that is no digit", gs, 60});
  }
  return all;
}
