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

// A button: its image, drawn with its top-left at its hover area's (the
// title's START and EDIT shake from there), and the area in which the
// pointer lights it. Each button is written once, here, for both.
struct TButton {
  int Image;
  THoverRect Area;
  constexpr int X() const { return Area.Left; }
  constexpr int Y() const { return Area.Top; }
};

// Play's strip: Reset and Title (also in the editor), the cleared stage's
// next arrow, and EDIT in a test play.
inline constexpr TButton PlayResetButton{imgResetButton, {511, 447, 575, Unbounded}};
inline constexpr TButton PlayTitleButton{imgTitleButton, {575, 447, Unbounded, Unbounded}};
inline constexpr TButton PlayNextButton{imgRIGHT, {288, 350, 350, 371}};
inline constexpr TButton PlayEditButton{imgEDIT, {180, 447, 244, Unbounded}};
// The editor's strip: START (test play), LOAD and SAVE.
inline constexpr TButton EditorTestButton{imgSTART, {180, 447, 244, Unbounded}};
inline constexpr TButton EditorLoadButton{imgLOAD, {320, 447, 384, Unbounded}};
inline constexpr TButton EditorSaveButton{imgSAVE, {384, 447, 448, Unbounded}};
// The title: the stage arrows, START and EDIT.
inline constexpr TButton TitleLeftButton{imgLEFT, {224, 240, 288, 261}};
inline constexpr TButton TitleRightButton{imgRIGHT, {352, 240, 416, 261}};
inline constexpr TButton TitleStartButton{imgSTART, {288, 280, 352, 312}};
inline constexpr TButton TitleEditButton{imgEDIT, {288, 340, 352, 372}};
// The ending's return arrow (its flag is play's HoverNext).
inline constexpr TButton EndingReturnButton{imgRIGHT, {288, 400, 350, 421}};

// Sets a hover flag (0 or 1, also the pattern its button is drawn with); a
// flag that lights up queues SndHover, staying lit or going dark queues
// nothing.
inline void SetHover(TGameState& gs, int32_t& flag, bool inside) {
  if (inside && flag == 0) QueueSound(gs, SndHover);
  flag = inside ? 1 : 0;
}
