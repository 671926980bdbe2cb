// Where the window shows the picture, and which surface pixel a window
// pixel points at.
#include <gtest/gtest.h>

#include "platform/sdl/picture_layout.h"

namespace {

struct TLayoutCase {
  int outW, outH;
  TPictureRect expected;
};

TEST(RuntimeLayout, WholeScalesCentredElseFittedInProportion) {
  const TLayoutCase cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},     // HiDPI output of a 640x480 window
      {1920, 1080, {320, 60, 1280, 960}},  // full HD: 2x, black bars
      {800, 600, {80, 60, 640, 480}},      // not yet 2x: 1x centred
      {1919, 1440, {319, 240, 1280, 960}},  // one pixel short of 3x
      {320, 240, {0, 0, 320, 240}},       // smaller than the picture: fitted
      {1000, 300, {300, 0, 400, 300}},
      {400, 1000, {0, 350, 400, 300}},
  };
  for (const TLayoutCase& c : cases) {
    const TPictureRect r = PlacePicture(c.outW, c.outH);
    EXPECT_EQ(r.X, c.expected.X) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.Y, c.expected.Y) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.W, c.expected.W) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.H, c.expected.H) << c.outW << "x" << c.outH;
  }
}

TEST(RuntimeLayout, OutputPixelsMapToSurfacePixelsInsideThePicture) {
  const TPictureRect r = PlacePicture(1920, 1080);  // 2x at (320, 60)
  struct { double ox, oy; int x, y; } cases[] = {
      {320, 60, 0, 0},
      {321.9, 61.9, 0, 0},
      {322, 62, 1, 1},
      {1599, 1019, 639, 479},
      {10, 10, 0, 0},          // left and top bars keep to the edge
      {1900, 1070, 639, 479},  // right and bottom bars too
  };
  for (const auto& c : cases) {
    int x = -1, y = -1;
    OutputToSurface(r, c.ox, c.oy, x, y);
    EXPECT_EQ(x, c.x) << c.ox << "," << c.oy;
    EXPECT_EQ(y, c.y) << c.ox << "," << c.oy;
  }
}

}  // namespace
