// The back surface: a 640x480 true-colour picture that every frame is drawn on.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

struct TRGB {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const TRGB&) const = default;
};

// Pixels are 0x00RRGGBB.
inline uint32_t PackRGB(TRGB c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }
inline TRGB UnpackRGB(uint32_t p) { return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)}; }

class TCanvas;
class TTextRenderer;

class TDirectDrawSurface {
 public:
  TDirectDrawSurface(int width, int height);
  ~TDirectDrawSurface();
  TDirectDrawSurface(const TDirectDrawSurface&) = delete;
  TDirectDrawSurface& operator=(const TDirectDrawSurface&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  uint32_t* Pixels() { return pixels_.data(); }
  const uint32_t* Pixels() const { return pixels_.data(); }
  uint32_t& At(int x, int y) { return pixels_[size_t(y) * width_ + x]; }
  uint32_t At(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }

  // Sets every pixel to the raw value (the game passes 0, black). Called at
  // the start of every frame; must not be called while the canvas is held.
  void Fill(uint32_t value);

  // The surface's text canvas, made on first use and kept until DropCanvas.
  // The first text operation locks the surface; Release unlocks it.
  TCanvas& Canvas();
  // Called by the display when it is finalised: the next Canvas() starts
  // again from the default font and brush.
  void DropCanvas();
  // Which text renderer a new canvas uses (set by the display).
  void SetTextRenderer(TTextRenderer* renderer) { text_ = renderer; }

  // True while a canvas bracket is open; sprites and Flip refuse to run then.
  bool Locked() const { return locked_; }
  void SetLocked(bool locked) { locked_ = locked; }

  void CopyFrom(const TDirectDrawSurface& other);

 private:
  int width_, height_;
  std::vector<uint32_t> pixels_;
  std::unique_ptr<TCanvas> canvas_;
  TTextRenderer* text_ = nullptr;
  bool locked_ = false;
};
