#include "game/hover.h"

#include <gtest/gtest.h>

namespace {

// Every scene's buttons light the same way: the sound only on 0 -> 1.
TEST(SetHover, OnlyAFlagThatLightsUpQueuesTheSound) {
  struct TCase {
    int32_t before;
    bool inside;
    int32_t after;
    int32_t sound;
  } cases[] = {
      {0, true, 1, SndHover + 1},
      {1, true, 1, 0},
      {1, false, 0, 0},
      {0, false, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + (c.inside ? " inside" : " outside"));
    TGameState gs;
    int32_t flag = c.before;
    SetHover(gs, flag, c.inside);
    EXPECT_EQ(flag, c.after);
    EXPECT_EQ(gs.Play.PendingSound, c.sound);
  }
  // A lit flag keeps an earlier request of the frame; a lighting one replaces it.
  TGameState gs;
  QueueSound(gs, SndPop);
  int32_t lit = 1;
  SetHover(gs, lit, true);
  EXPECT_EQ(gs.Play.PendingSound, SndPop + 1);
  int32_t dark = 0;
  SetHover(gs, dark, true);
  EXPECT_EQ(gs.Play.PendingSound, SndHover + 1);
}

}  // namespace
