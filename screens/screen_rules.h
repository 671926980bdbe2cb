// The numbers of the logo, title and ending screens as small pure functions,
// so the scene blocks read like their rules and the tables can be tested
// without a display.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "game/colors.h"
#include "game/hover.h"
#include "platform/translation.h"

// The maker's name and credit line, shared by the logo, title and ending.
inline constexpr const char* MakerText = "Zobolux-Soft";
inline constexpr const char* MakerCreditLine = "Copyright (C) 2026 Zobolux-Soft";

// --- Maker logo ---

struct TLogoCopy {
  int X, Y;
  int32_t Color;
};

// Copy (i, j) of the maker text, i and j 0..6, at a logo Clock: the copies
// stand Clock pixels apart around (192, 200) and meet there from Clock 0 on.
inline constexpr TLogoCopy LogoCopy(int32_t clock, int i, int j) {
  const int32_t spread = std::max<int32_t>(0, clock);
  const int32_t shade = clock * i * j;
  return {192 + (i - 3) * spread, 200 + (j - 3) * spread, (shade < 0 ? -shade : shade) * 255};
}

// --- Title ---

struct TWave {
  int Amplitude, Wavelength, Phase;
};

// The logo's ripple at a title Clock (never negative on the title): the
// amplitude falls from 1000 to 0 over the first half of every 2000 steps,
// the wavelength drifts from 1000 down to -999 over 8000 steps.
inline constexpr TWave TitleWave(int32_t clock) {
  return {std::max<int32_t>(0, 1000 - clock % 2000), 1000 - (clock / 4) % 2000, clock / 4};
}

// x of START or EDIT: one right of its area's edge, and a lit button
// shakes between 289, 287 and 285.
inline constexpr int TitleButtonX(int32_t clock, int32_t hover) {
  return TitleStartButton.X() + 1 - 2 * (clock % 3) * hover;
}

// True when the stepped title Clock falls where the title voice is called.
inline constexpr bool TitleCallDue(int32_t clock) {
  const int32_t phase = clock % 2000;
  return 1000 < phase && phase < 1015;
}

// Stage after the LEFT or RIGHT arrow, wrapping within 1..StageReached.
inline constexpr int32_t StageBefore(int32_t stage, int32_t reached) {
  return stage - 1 < 1 ? reached : stage - 1;
}
inline constexpr int32_t StageAfter(int32_t stage, int32_t reached) {
  return stage + 1 > reached ? 1 : stage + 1;
}

// --- Ending ---

inline constexpr int32_t EndingBannerLength = 10000;  // ms of the banner
inline constexpr int32_t EndingBannerTextEnd = 5100;  // banner text drawn below this
inline constexpr int32_t EndingMessagesRest = 30000;  // the messages' Clock stops here

// Built-in stage shown behind the banner at a banner Clock, 1..50.
inline constexpr int32_t EndingBannerStage(int32_t clock, int32_t stageCount) {
  const int32_t m = clock % stageCount;
  return (m < 0 ? m + stageCount : m) + 1;
}

struct TEndingLine {
  const char* Text;  // looked up where drawn
  int Y;
  bool Always;
  int32_t ShownAbove;  // shown while Clock > this, unless Always
  bool ColorB;         // drawn in colour B, after colour A's lines
};

inline constexpr std::array<TEndingLine, 7> EndingLines{{
    {N_("やったゾボ！修行完了ゾボ！"), 60, true, 0, false},
    {N_("いい汁かいたゾボ？"), 90, false, 3000, false},
    {N_("クリアした貴方に「ゾボニスト」の称号を授けるゾボ！"), 150, false, 9000, false},
    {N_("これからも、我慢の修行に励むゾボ！"), 180, false, 12000, false},
    {N_("今日は、いい天気ゾボね！"), 240, false, 18000, false},
    {N_("本日は我慢の解放をするといいかもゾボね！"), 270, false, 21000, false},
    {"Tank you for your Gaman!", 330, false, 27000, true},
}};

// Whether a congratulation line shows at the messages' Clock before its step.
inline constexpr bool EndingLineShown(const TEndingLine& line, int32_t clock) {
  return line.Always || clock > line.ShownAbove;
}

// Colour A and colour B of the messages from their random k (0..254).
inline constexpr int32_t EndingColorA(int32_t k) { return k * 255; }
inline constexpr int32_t EndingColorB(int32_t k) { return k * 65535; }
