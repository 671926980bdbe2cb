// Where the 640x480 picture sits in a window of any size, and how a window
// pixel maps back to a back-surface pixel. Pure arithmetic, no SDL.
#pragma once
#include <algorithm>

#include "platform/surface.h"

struct TPictureRect {
  int X = 0, Y = 0, W = ScreenWidth, H = ScreenHeight;
};

// The largest whole scale that fits, centred; when even 1x does not fit,
// the largest size of the same proportions that does.
inline TPictureRect PlacePicture(int outputW, int outputH) {
  TPictureRect r;
  if (outputW <= 0 || outputH <= 0) return r;
  const int whole = std::min(outputW / ScreenWidth, outputH / ScreenHeight);
  if (whole >= 1) {
    r.W = ScreenWidth * whole;
    r.H = ScreenHeight * whole;
  } else if (outputW * ScreenHeight <= outputH * ScreenWidth) {
    r.W = outputW;
    r.H = std::max(1, outputW * ScreenHeight / ScreenWidth);
  } else {
    r.H = outputH;
    r.W = std::max(1, outputH * ScreenWidth / ScreenHeight);
  }
  r.X = (outputW - r.W) / 2;
  r.Y = (outputH - r.H) / 2;
  return r;
}

// An output pixel (renderer pixels, HiDPI included) to the back-surface
// pixel under it, kept inside the picture.
inline void OutputToSurface(const TPictureRect& r, double outX, double outY, int& x, int& y) {
  const double sx = (outX - r.X) * ScreenWidth / r.W;
  const double sy = (outY - r.Y) * ScreenHeight / r.H;
  x = std::clamp(int(sx < 0 ? -1 : sx), 0, ScreenWidth - 1);
  y = std::clamp(int(sy < 0 ? -1 : sy), 0, ScreenHeight - 1);
}
