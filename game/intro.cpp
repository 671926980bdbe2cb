#include "game/intro.h"

#include "app/form1.h"
#include "game/rules/board.h"

int IntroVariant(int32_t stage) {
  // Stage is never negative in play; the guard keeps the variant in 0..3.
  return ((stage % 4) + 4) % 4;
}

TIntroPosition IntroCellPosition(int variant, int col, int row, int32_t clock, TRandom& random) {
  TIntroPosition p;
  switch (variant) {
    case 0:  // spread from the centre
      p.X = (col * 32 * clock + 304 * (100 - clock)) / 100;
      p.Y = (row * 32 * clock + 208 * (100 - clock)) / 100;
      break;
    case 1:  // settling shake
      p.X = col * 32 + random.Next(50 - clock / 2) - (25 - clock / 4);
      p.Y = row * 32 + random.Next(50 - clock / 2) - (25 - clock / 4);
      break;
    case 2:  // horizontal sweep, mirrored at the start
      p.X = (col * 32 * clock + (19 - col) * 32 * (100 - clock)) / 100;
      p.Y = row * 32;
      break;
    default:  // vertical sweep; 19 here too, so the rows start low
      p.X = col * 32;
      p.Y = (row * 32 * clock + (19 - row) * 32 * (100 - clock)) / 100;
      break;
  }
  return p;
}

void TForm1::DrawIntroFrame(int LagCount) {
  TGameState& gs = GameState;
  const int variant = IntroVariant(gs.Stage);
  for (int row = 0; row < BoardRows; ++row) {
    for (int col = 0; col < BoardCols; ++col) {
      const TIntroPosition p = IntroCellPosition(variant, col, row, gs.Clock, Rng);
      const size_t index = size_t(BoardIndex(col, row));
      const char digit = index < gs.Board.size() ? gs.Board[index] : '0';
      if (digit >= '1' && digit <= '5') Image(imgTiles).Draw(Surface(), p.X, p.Y, digit - '1');
      else if (digit == '6') Image(imgHazard).Draw(Surface(), p.X, p.Y, 0);
      else if (digit == '7') Image(imgTarget).Draw(Surface(), p.X, p.Y, 0);
    }
  }
  gs.Clock += LagCount / 5;
  if (gs.Clock == 2) QueueSound(gs, SndStageStart);
  if (gs.Clock > 100) gs.Scene = scPlay;
}
