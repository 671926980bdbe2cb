// Drawing of the boxes and dialogs shown inside the game's window: a classic
// grey panel with a caption bar, bevelled buttons, icons made of simple
// shapes, sunken fields and the pointer arrow. Pure drawing on a surface.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"

class TTextRenderer;

struct TBoxRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// Colours of the classic look, as surface pixels.
namespace box_colours {
constexpr uint32_t Face = 0xC0C0C0, Light = 0xFFFFFF, Shadow = 0x808080, Dark = 0x000000,
                   HotFace = 0xE4E8F4, Window = 0xFFFFFF, Text = 0x000000, CaptionLeft = 0x000080,
                   CaptionRight = 0x1084D0, Selection = 0x000080, HotText = 0x0000C0,
                   ErrorText = 0xC00000;
}

enum class TBoxIcon { None, Question, Error };

// The font size (points) of every text in the boxes and dialogs.
constexpr int BoxFontPoints = 10;

// Used only while painting an overlay; none of these may throw for
// rectangles partly or wholly outside the surface (they clip).
void FillBoxRect(TDirectDrawSurface& s, TBoxRect r, uint32_t colour);
// A raised (outset) or sunken (inset) two-pixel bevel around r.
void DrawRaisedEdge(TDirectDrawSurface& s, TBoxRect r);
void DrawSunkenEdge(TDirectDrawSurface& s, TBoxRect r);
// The window panel with its caption bar and caption text.
void DrawBoxPanel(TDirectDrawSurface& s, TTextRenderer& text, TBoxRect panel, const std::string& caption);
// A push button; lit while the pointer is over it, a focus frame when it
// is the one Enter presses.
void DrawBoxButton(TDirectDrawSurface& s, TTextRenderer& text, TBoxRect r, const std::string& label,
                   bool hot, bool focused);
// A 32x32 icon with its top-left at (x, y).
void DrawBoxIcon(TDirectDrawSurface& s, TTextRenderer& text, int x, int y, TBoxIcon icon);
// The pointer arrow with its tip at (x, y).
void DrawBoxPointer(TDirectDrawSurface& s, int x, int y);
// Small list icons (16x16 cell, top-left at x, y).
void DrawFolderIcon(TDirectDrawSurface& s, int x, int y);
void DrawPageIcon(TDirectDrawSurface& s, int x, int y);

// Splits text into lines no wider than maxWidth pixels: at line feeds, then
// at the last blank that fits, else between characters (Japanese has no
// blanks). Never cuts inside a UTF-8 character; every line holds at least
// one character.
std::vector<std::string> WrapBoxText(TTextRenderer& text, int points, const std::string& s, int maxWidth);
// The text cut from the left with "…" in front so that it fits maxWidth.
std::string FitFromLeft(TTextRenderer& text, int points, const std::string& s, int maxWidth);
// The byte length of the UTF-8 character starting at s[i] (1 for a stray byte).
size_t Utf8CharLength(const std::string& s, size_t i);
