// The frame timer: ticks from the application's idle processing and hands the
// frame handler the milliseconds since the previous tick.
#pragma once
#include <cstdint>
#include <functional>

class TDXTimer {
 public:
  // Called once per tick with LagCount (at least 1).
  std::function<void(int LagCount)> OnTimer;
  bool ActiveOnly = true;
  int Interval = 0;

  bool Enabled() const { return enabled_; }
  // Enabling resets the reference time, so the first LagCount after a pause
  // does not include the pause.
  void SetEnabled(bool enabled, uint32_t nowMs);
  // The application became active again: reset the reference time.
  void Reactivated(uint32_t nowMs);

  // One tick at the given clock reading: computes LagCount, counts the tick
  // for FrameRate and calls OnTimer. Does nothing while disabled.
  void Tick(uint32_t nowMs);

  // Ticks per second over the last measuring window of at least 1000 ms,
  // rounded half to even; refreshed once per window.
  int FrameRate() const { return frameRate_; }
  int LagCount() const { return lagCount_; }

 private:
  bool enabled_ = false;
  uint32_t last_ = 0;
  uint32_t windowStart_ = 0;
  int windowTicks_ = 0;
  int frameRate_ = 0;
  int lagCount_ = 0;
};
