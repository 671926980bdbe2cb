// Text on the back surface: the font, brush and text calls the game uses.
#pragma once
#include <cstdint>
#include <string>

class TDirectDrawSurface;
class TTextRenderer;

enum TBrushStyle { bsClear, bsSolid };

// A colour value, as the canvas's font takes it: red in the lowest byte
// (c mod 256), then green, then blue.
constexpr int32_t ColorValue(uint8_t red, uint8_t green, uint8_t blue) {
  return int32_t(red) | int32_t(green) << 8 | int32_t(blue) << 16;
}
// The surface pixel of a colour value (the surface keeps red highest).
uint32_t ColorValueToPixel(int32_t color);

struct TFont {
  int Size = 9;         // points at 96 dpi; 0 is the face's default height
  int32_t Color = 0;    // red = c mod 256, green = (c div 256) mod 256, blue = (c div 65536) mod 256
};

struct TBrush {
  TBrushStyle Style = bsSolid;  // the brush colour is always white
};

class TCanvas {
 public:
  TCanvas(TDirectDrawSurface& surface, TTextRenderer& text);

  TFont Font;
  TBrush Brush;

  // Draws text (UTF-8) with the top-left of its text box at (x, y). Locks the
  // surface until Release. Colour is applied at drawing time.
  void TextOut(int x, int y, const std::string& text);
  int TextWidth(const std::string& text);
  int TextHeight(const std::string& text);
  // Hands the surface back: sprites and Flip may run again.
  void Release();

 private:
  TDirectDrawSurface& surface_;
  TTextRenderer& text_;
};

// A text bracket: Canvas() on entry, Release() on exit, also when an error
// leaves the block.
class TCanvasBracket {
 public:
  explicit TCanvasBracket(TDirectDrawSurface& surface);
  ~TCanvasBracket();
  TCanvas* operator->() { return &canvas_; }
  TCanvas& operator*() { return canvas_; }
 private:
  TCanvas& canvas_;
};
