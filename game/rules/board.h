// The stage and the board: a 216-digit stage string of 18x12 cells, laid
// inside a ring of blocks to make the 20x14 board; the tiles a cell holds
// and the four directions of arrows and drops.
#pragma once
#include <string>

constexpr int StageCols = 18;
constexpr int StageRows = 12;
constexpr int StageLength = StageCols * StageRows;  // 216

constexpr int BoardCols = StageCols + 2;
constexpr int BoardRows = StageRows + 2;
constexpr int BoardSize = BoardCols * BoardRows;  // 280

// One pixel square a cell: cell (col, row) is drawn at (col * 32, row * 32).
constexpr int CellPixels = 32;

// The tile digits of a stage string and a board.
constexpr char TileEmpty = '0';
constexpr char TileBlock = '1';
constexpr char TileArrowUp = '2';     // the arrows, clockwise from up
constexpr char TileArrowRight = '3';
constexpr char TileArrowDown = '4';
constexpr char TileArrowLeft = '5';
constexpr char TileHazard = '6';
constexpr char TileTarget = '7';
constexpr char TileDissolving = '8';  // a target a drop reached (also allowed in a stage string)

// Directions of arrows and drops; 0 is a free drop slot.
constexpr int DirNone = 0;
constexpr int DirUp = 1;
constexpr int DirRight = 2;
constexpr int DirDown = 3;
constexpr int DirLeft = 4;

constexpr bool IsArrow(char tile) { return tile >= TileArrowUp && tile <= TileArrowLeft; }
// The direction an arrow points (the drop it launches flies that way).
constexpr int ArrowDir(char arrow) { return arrow - TileArrowUp + DirUp; }
// The arrow a push leaves: turned a quarter clockwise.
constexpr char TurnedArrow(char arrow) { return arrow == TileArrowLeft ? TileArrowUp : char(arrow + 1); }
// The pattern of an arrow in the tile sheet, whose first is the block.
constexpr int TilePattern(char blockOrArrow) { return blockOrArrow - TileBlock; }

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

// The cell one step from (col, row) in direction dir (none for DirNone).
inline void StepCell(int dir, int& col, int& row) {
  switch (dir) {
    case DirUp: --row; break;
    case DirRight: ++col; break;
    case DirDown: ++row; break;
    case DirLeft: --col; break;
  }
}
