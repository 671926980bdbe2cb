// The frame timer: LagCount from the clock and FrameRate per window.
#include <gtest/gtest.h>

#include <vector>

#include "platform/timer.h"

namespace {

// Enables a timer at `start` and ticks it at each of `times`; every
// LagCount handed to OnTimer, now and later, is appended to `lags`.
void Start(TDXTimer& timer, std::vector<int>& lags, uint32_t start, const std::vector<uint32_t>& times) {
  timer.OnTimer = [&lags](int lag) { lags.push_back(lag); };
  timer.SetEnabled(true, start);
  for (uint32_t t : times) timer.Tick(t);
}

std::vector<int> LagsOf(TDXTimer& timer, uint32_t start, const std::vector<uint32_t>& times) {
  std::vector<int> lags;
  Start(timer, lags, start, times);
  timer.OnTimer = nullptr;
  return lags;
}

TEST(RuntimeTimer, LagCountIsTheClockDifferenceAndNeverBelowOne) {
  TDXTimer timer;
  const std::vector<int> lags = LagsOf(timer, 1000, {1016, 1033, 1033, 1034, 1534});
  EXPECT_EQ(lags, (std::vector<int>{16, 17, 1, 1, 500}));
  EXPECT_EQ(timer.LagCount(), 500);
}

TEST(RuntimeTimer, LagCountSurvivesTheClockWrapping) {
  TDXTimer timer;
  EXPECT_EQ(LagsOf(timer, 0xFFFFFFF0u, {0x00000010u}), (std::vector<int>{0x20}));
}

TEST(RuntimeTimer, DisabledTimerCallsNothing) {
  TDXTimer timer;
  int calls = 0;
  timer.OnTimer = [&](int) { ++calls; };
  timer.Tick(100);
  timer.SetEnabled(true, 100);
  timer.Tick(116);
  timer.SetEnabled(false, 116);
  timer.Tick(132);
  EXPECT_EQ(calls, 1);
}

TEST(RuntimeTimer, PausesDoNotCountInTheFirstLagAfterwards) {
  // Disabled from 1100 to 9000, then inactive from 9100 to 20000.
  TDXTimer timer;
  std::vector<int> lags;
  Start(timer, lags, 1000, {1100});
  timer.SetEnabled(false, 1100);
  timer.SetEnabled(true, 9000);
  timer.Tick(9016);
  timer.Tick(9100);
  timer.Reactivated(20000);
  timer.Tick(20005);
  EXPECT_EQ(lags, (std::vector<int>{100, 16, 84, 5}));
}

TEST(RuntimeTimer, EnablingAnEnabledTimerKeepsItsReference) {
  TDXTimer timer;
  std::vector<int> lags;
  Start(timer, lags, 0, {10});
  timer.SetEnabled(true, 50);
  timer.Tick(60);
  EXPECT_EQ(lags, (std::vector<int>{10, 50}));
}

struct TRateCase {
  const char* name;
  std::vector<uint32_t> ticks;  // clock readings, timer enabled at 0
  int rate;
};

TEST(RuntimeTimer, FrameRateIsTicksPerSecondOfTheWindowRoundedHalfToEven) {
  std::vector<uint32_t> every16;
  for (uint32_t t = 16; t <= 1008; t += 16) every16.push_back(t);  // 63 ticks in 1008 ms
  const TRateCase cases[] = {
      {"62.5 rounds down to even", every16, 62},
      {"2.5 rounds down to even", {400, 800, 1200}, 2},
      {"3.5 rounds up to even", {100, 200, 300, 400, 500, 600, 2000}, 4},
      {"2.6 rounds up", {100, 200, 300, 400, 500, 600, 700, 800, 900, 950, 960, 970, 5000}, 3},
      {"exactly one second", {250, 500, 750, 1000}, 4},
      {"window not yet full", {250, 500, 750, 999}, 0},
  };
  for (const TRateCase& c : cases) {
    TDXTimer timer;
    LagsOf(timer, 0, c.ticks);
    EXPECT_EQ(timer.FrameRate(), c.rate) << c.name;
  }
}

TEST(RuntimeTimer, FrameRateIsRefreshedOncePerWindow) {
  TDXTimer timer;
  std::vector<uint32_t> first;
  for (uint32_t t = 10; t <= 1000; t += 10) first.push_back(t);  // 100 ticks in 1000 ms
  LagsOf(timer, 0, first);
  ASSERT_EQ(timer.FrameRate(), 100);
  // The next window runs at 20 per second: the rate holds until it is full.
  for (uint32_t t = 1050; t < 2000; t += 50) {
    timer.Tick(t);
    EXPECT_EQ(timer.FrameRate(), 100) << "at " << t;
  }
  timer.Tick(2000);
  EXPECT_EQ(timer.FrameRate(), 20);
}

TEST(RuntimeTimer, APauseDoesNotCountInTheRateWindow) {
  TDXTimer timer;
  LagsOf(timer, 0, {100, 200});
  timer.Reactivated(60000);
  for (uint32_t t = 60020; t <= 61000; t += 20) timer.Tick(t);  // 50 ticks in 1000 ms
  EXPECT_EQ(timer.FrameRate(), 50);
}

}  // namespace
