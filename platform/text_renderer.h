// Rasterised text in a Japanese face found through fontconfig. Used by the
// canvas and by the boxes and dialogs drawn in the game's window.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class TDirectDrawSurface;


// The face a program asks for: a family tried first, and what the player is
// told to install when neither it nor any other face covering Japanese is
// there.
struct TFontRequest {
  std::string Family;
  std::string InstallHint;
};

class TTextRenderer {
 public:
  // Finds the face through fontconfig; throws std::runtime_error with a
  // clear message ("No Japanese font found: " and the hint) when no
  // Japanese face can be found.
  explicit TTextRenderer(const TFontRequest& request);
  ~TTextRenderer();
  TTextRenderer(const TTextRenderer&) = delete;
  TTextRenderer& operator=(const TTextRenderer&) = delete;

  // Width and line height of UTF-8 text at a font size in points.
  int TextWidth(int points, const std::string& text);
  int TextHeight(int points);

  // Draws text with the top-left of its box at (x, y), clipped to the
  // surface; when solid, the box is first filled with white.
  void Draw(TDirectDrawSurface& surface, int x, int y, int points, uint32_t rgb,
            bool solid, const std::string& text);

  // How many strings were rasterised since start (the cache is working when
  // this stays put while the same texts are drawn again).
  long RasterCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
