// The pure rules of the logo, title and ending screens.
#include "screens/screen_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks pure functions of a clock, a stage number or a colour step against expected values
// written out by hand, with no form or picture involved. The tests share no state and can run in
// any order. Parts splits a colour into its channels for the colour tests, and ShownLines turns a
// clock into the list of visible ending lines.
struct TRgbParts {
  int Red, Green, Blue;
};
// Red is the lowest byte and blue the third, so 65535 splits into 255, 255, 0. The value must not
// be negative, because % would then give negative parts.
TRgbParts Parts(int32_t v) { return {v % 256, (v / 256) % 256, (v / 65536) % 256}; }

TEST(LogoCopy, CopiesSpreadAroundTheCentreAndMeetAtClockZero) {
  struct TCase {
    int32_t Clock;
    int I, J;
    int X, Y;
    int32_t Color;
  };
  // The rows follow X = 192 + Clock * (I - 3) and Y = 200 + Clock * (J - 3): Clock 200 with I 4
  // and J 2 gives 392 and 0. A negative Clock counts as zero for the position, while its size
  // still feeds the colour.
  const TCase cases[] = {
      {200, 3, 3, 192, 200, 200 * 9 * 255},     // the centre copy never moves
      {200, 0, 0, 192 - 600, 200 - 600, 0},     // i = 0 or j = 0: black
      {200, 6, 6, 192 + 600, 200 + 600, 255 * 7200},  // the brightest value there is
      {200, 4, 2, 392, 0, 200 * 8 * 255},
      {1, 6, 0, 195, 197, 0},
      {0, 6, 6, 192, 200, 0},                   // all together, all black
      {-7, 0, 6, 192, 200, 0},
      {-7, 2, 5, 192, 200, 7 * 10 * 255},       // negative Clock: |Clock*i*j|
      {-100, 6, 6, 192, 200, 100 * 36 * 255},
  };
  for (const TCase& c : cases) {
    const TLogoCopy copy = LogoCopy(c.Clock, c.I, c.J);
    EXPECT_EQ(copy.X, c.X) << "Clock " << c.Clock << " i " << c.I << " j " << c.J;
    EXPECT_EQ(copy.Y, c.Y) << "Clock " << c.Clock << " i " << c.I << " j " << c.J;
    EXPECT_EQ(copy.Color, c.Color) << "Clock " << c.Clock << " i " << c.I << " j " << c.J;
  }
}

TEST(TitleWave, AmplitudeFallsThenRestsAndWavelengthDrifts) {
  struct TCase {
    int32_t Clock;
    int Amplitude, Wavelength, Phase;
  };
  // Amplitude is 1000 less Clock % 2000, held at zero for the second half of each period. Phase is
  // Clock / 4 rounded down, and Wavelength is 1000 less Phase % 2000: Clock 7999 gives phase 1999
  // and wavelength -999. Wavelength therefore passes through zero at 4000, where the amplitude is
  // full.
  const TCase cases[] = {
      {0, 1000, 1000, 0},       {3, 997, 1000, 0},        {999, 1, 751, 249},
      {1000, 0, 750, 250},      {1999, 0, 501, 499},      {2000, 1000, 500, 500},
      {4000, 1000, 0, 1000},    {4004, 996, -1, 1001},    {7999, 0, -999, 1999},
      {8000, 1000, 1000, 2000}, {40001, 999, 1000, 10000},
  };
  for (const TCase& c : cases) {
    const TWave wave = TitleWave(c.Clock);
    EXPECT_EQ(wave.Amplitude, c.Amplitude) << "Clock " << c.Clock;
    EXPECT_EQ(wave.Wavelength, c.Wavelength) << "Clock " << c.Clock;
    EXPECT_EQ(wave.Phase, c.Phase) << "Clock " << c.Clock;
  }
}

TEST(TitleButtonX, OnlyALitButtonShakes) {
  // A lit button stands at 289 - 2 * (clock % 3), so the pattern repeats every three ticks.
  const int lit[] = {289, 287, 285, 289, 287, 285};
  for (int32_t clock = 0; clock < 6; ++clock) {
    EXPECT_EQ(TitleButtonX(clock, 1), lit[clock]) << "Clock " << clock;
    EXPECT_EQ(TitleButtonX(clock, 0), 289) << "Clock " << clock;
  }
  EXPECT_EQ(TitleButtonX(40000, 1), 287);
}

TEST(TitleCallDue, OnlyBetween1001And1014OfEach2000) {
  // What counts is the remainder by 2000, with both ends included: 39014 leaves 1014 and is due,
  // 3015 leaves 1015 and is not.
  const std::vector<int32_t> due = {1001, 1007, 1014, 3001, 39014, 41001};
  const std::vector<int32_t> notDue = {0, 8, 1000, 1015, 2000, 2999, 3015, 40000};
  for (int32_t clock : due) EXPECT_TRUE(TitleCallDue(clock)) << "Clock " << clock;
  for (int32_t clock : notDue) EXPECT_FALSE(TitleCallDue(clock)) << "Clock " << clock;
}

TEST(TitleCallDue, StepsOfEightCallOnceOrTwiceInARowPerPeriod) {
  // Runs with Clock stepping by 8 from each start offset over one period.
  for (int32_t offset = 0; offset < 8; ++offset) {
    std::vector<int32_t> calledAt;
    // 250 frames of 8 ticks make exactly one period of 2000. The window is 14 ticks wide, so a
    // step of 8 cannot jump over it: offset 1 lands on 1001 and 1009, offset 7 on 1007 alone.
    for (int32_t clock = offset + 8, frame = 0; frame < 250; clock += 8, ++frame)
      if (TitleCallDue(clock)) calledAt.push_back(frame);
    ASSERT_GE(calledAt.size(), 1u) << "offset " << offset;
    ASSERT_LE(calledAt.size(), 2u) << "offset " << offset;
    if (calledAt.size() == 2) {
      EXPECT_EQ(calledAt[1], calledAt[0] + 1) << "offset " << offset;
    }
  }
}

TEST(StageSelection, ArrowsWrapWithinTheStagesReached) {
  struct TCase {
    int32_t Stage, Reached, Before, After;
  };
  // Reached is the upper end of the wrap, not the total number of stages; with one stage reached,
  // both arrows stay on 1.
  const TCase cases[] = {
      {1, 1, 1, 1}, {1, 2, 2, 2}, {2, 2, 1, 1}, {1, 50, 50, 2}, {25, 50, 24, 26}, {50, 50, 49, 1},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(StageBefore(c.Stage, c.Reached), c.Before) << c.Stage << " of " << c.Reached;
    EXPECT_EQ(StageAfter(c.Stage, c.Reached), c.After) << c.Stage << " of " << c.Reached;
  }
}

TEST(EndingBannerStage, CyclesThroughTheFiftyStages) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {1, 2}, {49, 50}, {50, 1}, {123, 24}, {10000, 1}, {9999, 50}};
  for (auto [clock, stage] : cases) EXPECT_EQ(EndingBannerStage(clock, 50), stage) << "Clock " << clock;
}

// The lines shown at a messages Clock, as indices into EndingLines.
std::vector<int> ShownLines(int32_t clock) {
  std::vector<int> shown;
  for (size_t i = 0; i < EndingLines.size(); ++i)
    if (EndingLineShown(EndingLines[i], clock)) shown.push_back(int(i));
  return shown;
}

TEST(EndingLines, AppearOneAfterAnotherOnSchedule) {
  struct TCase {
    int32_t Clock;
    std::vector<int> Shown;
  };
  const TCase cases[] = {
      {0, {0}},
      {3000, {0}},
      {3001, {0, 1}},
      {9000, {0, 1}},
      {9001, {0, 1, 2}},
      {12001, {0, 1, 2, 3}},
      {18001, {0, 1, 2, 3, 4}},
      {21000, {0, 1, 2, 3, 4}},
      {21001, {0, 1, 2, 3, 4, 5}},
      {27000, {0, 1, 2, 3, 4, 5}},
      {27001, {0, 1, 2, 3, 4, 5, 6}},
      {30000, {0, 1, 2, 3, 4, 5, 6}},
  };
  for (const TCase& c : cases) EXPECT_EQ(ShownLines(c.Clock), c.Shown) << "Clock " << c.Clock;
}

TEST(EndingColors, AShadesRedToGreenAndBAddsFullGreen) {
  EXPECT_EQ(EndingColorA(0), 0);
  EXPECT_EQ(EndingColorB(0), 0);
  // Step 0 is tested apart because 256 - k would not fit in a byte there; both functions give
  // black instead. At k 254, A is 2, 253, 0 and B is 2, 255, 253.
  for (int32_t k = 1; k <= 254; ++k) {
    const TRgbParts a = Parts(EndingColorA(k));
    EXPECT_EQ(a.Red, 256 - k) << "k " << k;
    EXPECT_EQ(a.Green, k - 1) << "k " << k;
    EXPECT_EQ(a.Blue, 0) << "k " << k;
    const TRgbParts b = Parts(EndingColorB(k));
    EXPECT_EQ(b.Red, 256 - k) << "k " << k;
    EXPECT_EQ(b.Green, 255) << "k " << k;
    EXPECT_EQ(b.Blue, k - 1) << "k " << k;
  }
}

TEST(FixedColors, YellowRedAndWhiteByTheirParts) {
  struct TCase {
    int32_t Value;
    int Red, Green, Blue;
  };
  const TCase cases[] = {{ColorYellow, 255, 255, 0}, {ColorRed, 255, 0, 0}, {ColorWhite, 255, 255, 255}};
  for (const TCase& c : cases) {
    const TRgbParts p = Parts(c.Value);
    EXPECT_EQ(p.Red, c.Red);
    EXPECT_EQ(p.Green, c.Green);
    EXPECT_EQ(p.Blue, c.Blue);
  }
}

}  // namespace
