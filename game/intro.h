// Where the intro of a stage puts each board cell at a given moment.
#pragma once
#include <cstdint>

#include "game/random.h"

struct TIntroPosition {
  int X = 0, Y = 0;
};

// The variant of a stage's intro: Stage mod 4.
int IntroVariant(int32_t stage);

// The top-left pixel of board cell (col, row) at intro time clock (0..100).
// Called once per cell per intro frame, in board order; variant 1 draws
// Random for x and then for y, the others leave the generator alone.
TIntroPosition IntroCellPosition(int variant, int col, int row, int32_t clock, TRandom& random);
