// The stage and the board: a 216-digit stage string of 18x12 cells, laid
// inside a ring of blocks to make the 20x14 board.
#pragma once
#include <string>

constexpr int StageCols = 18;
constexpr int StageRows = 12;
constexpr int StageLength = StageCols * StageRows;  // 216

constexpr int BoardCols = StageCols + 2;
constexpr int BoardRows = StageRows + 2;
constexpr int BoardSize = BoardCols * BoardRows;  // 280

// 216 characters in, 280 out (ring of "1"). Any 216-character input.
std::string BuildBoard(const std::string& stage);

inline int BoardIndex(int col, int row) { return row * BoardCols + col; }

inline bool InsideBoard(int col, int row) {
  return col >= 0 && col < BoardCols && row >= 0 && row < BoardRows;
}

// Stage cell (col, row), both 1-based, is board cell (col, row); the ring
// around it is not part of the stage.
inline bool InsideStage(int col, int row) {
  return col >= 1 && col <= StageCols && row >= 1 && row <= StageRows;
}

// Index of stage cell (col, row), both 1-based, in a stage string.
inline int StageIndex(int col, int row) { return (row - 1) * StageCols + col - 1; }
