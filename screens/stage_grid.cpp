// The picture of a stage string: its cells and the ring of blocks around
// them, as the editor and the ending banner show it.
#include "app/form1.h"

namespace {

constexpr int kColumns = 18;
constexpr int kRows = 12;
constexpr int kCell = 32;

}  // namespace

void TForm1::DrawStageGrid(const std::string& stage) {
  TDirectDrawSurface& surface = Surface();
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      // A loaded stage file is only checked for its length, so a short or
      // odd string draws what it has and nothing for the rest.
      const size_t index = size_t((r - 1) * kColumns + (c - 1));
      if (index >= stage.size()) continue;
      const char digit = stage[index];
      const int x = kCell * c, y = kCell * r;
      if (digit >= '1' && digit <= '5') {
        Image(imgTiles).Draw(surface, x, y, digit - '1');
      } else if (digit == '6') {
        Image(imgHazard).Draw(surface, x, y, 0);
      } else if (digit == '7') {
        Image(imgTarget).Draw(surface, x, y, 0);
      }
    }
  }
  const int right = kCell * (kColumns + 1), bottom = kCell * (kRows + 1);
  for (int x = 0; x <= right; x += kCell) {
    Image(imgTiles).Draw(surface, x, 0, 0);
    Image(imgTiles).Draw(surface, x, bottom, 0);
  }
  for (int y = kCell; y < bottom; y += kCell) {
    Image(imgTiles).Draw(surface, 0, y, 0);
    Image(imgTiles).Draw(surface, right, y, 0);
  }
}
