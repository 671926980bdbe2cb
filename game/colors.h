// The game's colours by name, as colour values (platform/canvas.h: red in
// the lowest byte), the one order every scene and panel uses.
#pragma once
#include <cstdint>

#include "platform/canvas.h"

inline constexpr int32_t ColorWhite = ColorValue(255, 255, 255);
inline constexpr int32_t ColorRed = ColorValue(255, 0, 0);
inline constexpr int32_t ColorBlue = ColorValue(0, 0, 255);
inline constexpr int32_t ColorYellow = ColorValue(255, 255, 0);
inline constexpr int32_t ColorPaleYellow = ColorValue(255, 255, 128);
inline constexpr int32_t ColorBrown = ColorValue(192, 96, 0);
inline constexpr int32_t ColorNavy = ColorValue(0, 0, 128);
