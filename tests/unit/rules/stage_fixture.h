// Small helpers to lay out test stages and play them with the pure rules.
#pragma once
#include <initializer_list>
#include <string>

#include "app/game_state.h"
#include "game/rules/board.h"
#include "game/rules/drop_rules.h"

struct TCellDigit {
  int col, row;  // stage cell, 1-based
  char digit;
};

// An empty stage with the given cells set.
inline std::string MakeStage(std::initializer_list<TCellDigit> cells) {
  std::string stage(216, '0');
  for (const auto& c : cells) stage[size_t((c.row - 1) * 18 + c.col - 1)] = c.digit;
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
