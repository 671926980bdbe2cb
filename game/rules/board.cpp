#include "game/rules/board.h"

std::string BuildBoard(const std::string& stage) {
  // A string of another length (never given on the normal
  // road) is cut or padded with empty cells, so the board is always 280.
  std::string board = stage;
  board.resize(size_t(StageLength), '0');
  // Between stage rows n and n + 1, from the last boundary to the first:
  // the right ring cell of one row and the left of the next.
  for (int n = StageRows - 1; n >= 1; --n) board.insert(size_t(n * StageCols), "11");
  // The top ring row and the first left cell; the last right cell and the bottom row.
  const std::string edge(size_t(BoardCols + 1), '1');
  return edge + board + edge;
}
