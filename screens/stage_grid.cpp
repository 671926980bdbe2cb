// The picture of a stage string: its cells and the ring of blocks around
// them, as the editor and the ending banner show it.
#include "game/game.h"
#include "game/rules/board.h"

void TGame::DrawStageGrid(const std::string& stage) {
  for (int r = 1; r <= StageRows; ++r) {
    for (int c = 1; c <= StageCols; ++c) {
      // A loaded stage file is only checked for its length, so a short or
      // odd string draws what it has and nothing for the rest.
      const size_t index = size_t(StageIndex(c, r));
      if (index >= stage.size()) continue;
      DrawTile(stage[index], 32 * c, 32 * r, 0);
    }
  }
  const int right = 32 * (BoardCols - 1), bottom = 32 * (BoardRows - 1);
  for (int x = 0; x <= right; x += 32) {
    DrawTile(TileBlock, x, 0, 0);
    DrawTile(TileBlock, x, bottom, 0);
  }
  for (int y = 32; y < bottom; y += 32) {
    DrawTile(TileBlock, 0, y, 0);
    DrawTile(TileBlock, right, y, 0);
  }
}
