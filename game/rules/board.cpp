#include "game/rules/board.h"

std::string BuildBoard(const std::string& stage) {
  // Design decision: a string of another length (never given on the normal
  // road) is cut or padded with empty cells, so the board is always 280.
  std::string board = stage;
  board.resize(216, '0');
  for (int n = 11; n >= 1; --n) board.insert(size_t(n * 18), "11");
  const std::string edge(21, '1');
  return edge + board + edge;
}
