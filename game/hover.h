// Buttons' hover areas and flags, the same in every scene.
#pragma once
#include <cstdint>
#include <limits>

#include "game/game_state.h"

// A button's hover rectangle; every bound is strict.
struct THoverRect {
  int Left, Top, Right, Bottom;
  // Called by the move handlers; true only strictly inside the bounds.
  constexpr bool Contains(int x, int y) const {
    return Left < x && x < Right && Top < y && y < Bottom;
  }
};

// The side of a hover area that runs on to the display's edge.
inline constexpr int Unbounded = std::numeric_limits<int>::max();

// Sets a hover flag (0 or 1, also the pattern its button is drawn with); a
// flag that lights up queues SndHover, staying lit or going dark queues
// nothing.
inline void SetHover(TGameState& gs, int32_t& flag, bool inside) {
  if (inside && flag == 0) QueueSound(gs, SndHover);
  flag = inside ? 1 : 0;
}
