// The back surface: pixel storage, fill, copy and its one text canvas.
#include "platform/surface.h"

#include <algorithm>
#include <stdexcept>

#include "platform/canvas.h"

TDirectDrawSurface::TDirectDrawSurface(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(size_t(width_) * size_t(height_), 0) {}

// Defined here rather than in the header, where TCanvas is only forward declared: destroying the
// unique_ptr needs the complete type.
TDirectDrawSurface::~TDirectDrawSurface() = default;

void TDirectDrawSurface::Fill(uint32_t value) {
  if (locked_) throw std::logic_error("Fill while the surface's canvas is held");
  std::fill(pixels_.begin(), pixels_.end(), value);
}

TCanvas& TDirectDrawSurface::Canvas() {
  // The renderer is read only when a canvas is made, so a later SetTextRenderer has no effect on a
  // kept canvas until DropCanvas.
  if (!canvas_) {
    if (!text_) throw std::logic_error("the surface has no text renderer for its canvas");
    canvas_ = std::make_unique<TCanvas>(*this, *text_);
  }
  return *canvas_;
}

void TDirectDrawSurface::DropCanvas() {
  canvas_.reset();
  locked_ = false;
}

void TDirectDrawSurface::CopyFrom(const TDirectDrawSurface& other) {
  // std::copy checks no bounds, so unequal sizes must be refused before it runs.
  if (other.width_ != width_ || other.height_ != height_)
    throw std::logic_error("CopyFrom between surfaces of different sizes");
  std::copy(other.pixels_.begin(), other.pixels_.end(), pixels_.begin());
}
