#include "game/intro.h"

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
