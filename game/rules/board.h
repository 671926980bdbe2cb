// The board: a 216-digit stage string laid inside a ring of blocks, 20x14.
#pragma once
#include <string>

constexpr int BoardCols = 20;
constexpr int BoardRows = 14;
constexpr int BoardSize = BoardCols * BoardRows;  // 280

// 216 characters in, 280 out (ring of "1"). Any 216-character input.
std::string BuildBoard(const std::string& stage);

inline int BoardIndex(int col, int row) { return row * BoardCols + col; }
