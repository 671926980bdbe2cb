/*
 * Leads from a stage's start into play: each intro frame draws the cells where the clock puts
 * them, then advances the clock, which hands over to play once past 100.
 */
#include "game/game.h"
#include "game/attempt.h"
#include "game/intro.h"
#include "game/rules/board.h"

void TGame::StageStartFrame(int) { StartStage(GameState); }

void TGame::DrawIntroFrame(int LagCount) {
  TGameState& gs = GameState;
  const int variant = IntroVariant(gs.Stage);
  for (int row = 0; row < BoardRows; ++row) {
    for (int col = 0; col < BoardCols; ++col) {
      const TIntroPosition p = IntroCellPosition(variant, col, row, gs.Clock, Rng);
      const size_t index = size_t(BoardIndex(col, row));
      // Cells beyond the end of a short board string count as empty.
      const char digit = index < gs.Play.Board.size() ? gs.Play.Board[index] : TileEmpty;
      DrawTile(digit, p.X, p.Y, 0);
    }
  }
  gs.Clock += LagCount / 5;
  if (gs.Clock == 2) QueueSound(gs, SndStageStart);
  if (gs.Clock > 100) gs.Scene = scPlay;
}
