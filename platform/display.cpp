// The display: opens and closes the screen around the game's handlers, and
// presents each finished frame with the open boxes drawn over it.
#include "platform/display.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/translation.h"

namespace {

std::string ModeError(int width, int height, int bits) {
  return FillText(_("ディスプレイモードを変更できません (%sx%s %sbit)"),
                  {std::to_string(width), std::to_string(height), std::to_string(bits)});
}

}  // namespace

TDXDraw::TDXDraw(TBackend& backend, TTextRenderer& text) : backend_(backend), text_(text) {}

void TDXDraw::Initialize() {
  if (initialized_) return;
  try {
    backend_.OpenDisplay((Options & doFullScreen) != 0);
  } catch (const std::exception&) {
    throw EDXDrawError(ModeError(ScreenWidth, ScreenHeight, 8));
  }
  try {
    surface_.DropCanvas();
    surface_.Fill(0);
    frame_.Fill(0);
    drawingUnder_ = flippedUnder_ = {};
    if (ImageList)
      for (auto& item : ImageList->Items.Items) item.Restore();
    surface_.SetTextRenderer(&text_);
    if (cursorHidden_) backend_.SetCursorHidden(true);
  } catch (...) {
    backend_.CloseDisplay();
    throw;
  }
  initialized_ = true;
  lost_ = false;
  if (OnInitialize) OnInitialize();
}

void TDXDraw::Finalize() {
  if (!initialized_) return;
  initialized_ = false;  // no frame may draw while the display goes down
  if (ImageList)
    for (auto& item : ImageList->Items.Items) item.Finalize();
  try {
    if (OnFinalize) OnFinalize();
  } catch (...) {
    // The handler's error is reported, but the display still goes down.
    surface_.DropCanvas();
    backend_.CloseDisplay();
    throw;
  }
  surface_.DropCanvas();
  backend_.CloseDisplay();
}

bool TDXDraw::CanDraw() {
  if (!initialized_) return false;
  if (!backend_.ScreenAvailable()) {
    lost_ = true;
    return false;
  }
  if (lost_) {
    if (ImageList)
      for (auto& item : ImageList->Items.Items) item.Restore();
    lost_ = false;
  }
  return true;
}

void TDXDraw::Flip() {
  if (!initialized_) return;
  if (surface_.Locked()) throw std::logic_error("Flip while the surface's canvas is held");
  frame_.CopyFrom(surface_);
  flippedUnder_ = std::move(drawingUnder_);
  drawingUnder_ = {};
  PresentWithOverlay();
}

void TDXDraw::Repaint() {
  // Also without an initialised display, so an error box about it is seen.
  PresentWithOverlay();
}

void TDXDraw::HideCursor() {
  cursorHidden_ = true;
  backend_.SetCursorHidden(true);
}

void TDXDraw::KeepUnderPointer(int x, int y, int w, int h) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, surface_.Width()), y1 = std::min(y + h, surface_.Height());
  drawingUnder_ = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0), {}};
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) drawingUnder_.Pixels.push_back(surface_.At(px, py));
}

void TDXDraw::PresentWithOverlay() {
  // The overlay (an open box) is drawn on a copy; without one the frame
  // goes out as it is.
  lastHadOverlay_ = bool(overlay_);
  if (!overlay_) {
    backend_.Present(frame_);
    return;
  }
  presented_.CopyFrom(frame_);
  const TUnderPointer& u = flippedUnder_;
  for (int py = 0; py < u.H; ++py)
    for (int px = 0; px < u.W; ++px) presented_.At(u.X + px, u.Y + py) = u.Pixels[size_t(py) * u.W + px];
  overlay_(presented_);
  backend_.Present(presented_);
}
