// The frame timer: LagCount from the clock, FrameRate per measuring window.
#include "platform/timer.h"

#include <climits>

namespace {

constexpr uint32_t RateWindowMs = 1000;

// ticks * 1000 / elapsed, to the nearest integer, halves to even.
int RoundedRate(int ticks, uint32_t elapsed) {
  const uint64_t num = uint64_t(ticks) * 1000;
  uint64_t q = num / elapsed;
  const uint64_t twiceRest = (num % elapsed) * 2;
  if (twiceRest > elapsed || (twiceRest == elapsed && (q & 1))) ++q;
  return int(q);
}

}  // namespace

void TDXTimer::SetEnabled(bool enabled, uint32_t nowMs) {
  if (enabled && !enabled_) Reactivated(nowMs);
  enabled_ = enabled;
}

void TDXTimer::Reactivated(uint32_t nowMs) {
  // A pause must count neither in the next LagCount nor in the rate.
  last_ = nowMs;
  windowStart_ = nowMs;
  windowTicks_ = 0;
}

void TDXTimer::Tick(uint32_t nowMs) {
  if (!enabled_) return;
  const uint32_t diff = nowMs - last_;  // unsigned: survives the clock wrapping
  if (Interval > 0 && diff < uint32_t(Interval)) return;
  lagCount_ = diff == 0 ? 1 : diff > uint32_t(INT_MAX) ? INT_MAX : int(diff);
  last_ = nowMs;

  ++windowTicks_;
  const uint32_t elapsed = nowMs - windowStart_;
  if (elapsed >= RateWindowMs) {
    frameRate_ = RoundedRate(windowTicks_, elapsed);
    windowStart_ = nowMs;
    windowTicks_ = 0;
  }
  if (OnTimer) OnTimer(lagCount_);
}
