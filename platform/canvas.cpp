// The back surface's text canvas: font and brush state over the text
// renderer, and the lock that keeps sprites and Flip out while text is drawn.
#include "platform/canvas.h"

#include "platform/surface.h"
#include "platform/text_renderer.h"

uint32_t ColorValueToPixel(int32_t color) {
  const uint32_t c = uint32_t(color);
  return PackRGB({uint8_t(c & 255), uint8_t((c >> 8) & 255), uint8_t((c >> 16) & 255)});
}

TCanvas::TCanvas(TDirectDrawSurface& surface, TTextRenderer& text) : surface_(surface), text_(text) {}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  surface_.SetLocked(true);
  text_.Draw(surface_, x, y, Font.Size, ColorValueToPixel(Font.Color), Brush.Style == bsSolid, text);
}

int TCanvas::TextWidth(const std::string& text) {
  surface_.SetLocked(true);
  return text_.TextWidth(Font.Size, text);
}

int TCanvas::TextHeight(const std::string&) {
  surface_.SetLocked(true);
  return text_.TextHeight(Font.Size);
}

void TCanvas::Release() { surface_.SetLocked(false); }

TCanvasBracket::TCanvasBracket(TDirectDrawSurface& surface) : canvas_(surface.Canvas()) {}

TCanvasBracket::~TCanvasBracket() { canvas_.Release(); }
