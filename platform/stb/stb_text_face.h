// A TrueType face rasterised with stb_truetype and laid out the way the
// desktop's SDL_ttf lays out a line (whole-pixel advances, the box from the
// face's ascent and descent widened by any ink outside it), so that text
// measured and drawn with it lands where the desktop's does. The browser's
// text renderer is built on it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/text_mask.h"

class TStbTextFace {
 public:
  // Takes the font file's bytes; throws std::runtime_error when they hold no
  // TrueType face.
  explicit TStbTextFace(std::vector<uint8_t> file);
  ~TStbTextFace();
  TStbTextFace(const TStbTextFace&) = delete;
  TStbTextFace& operator=(const TStbTextFace&) = delete;

  bool HasGlyph(uint32_t codePoint) const;
  // Whether every character of UTF-8 text that draws has a glyph here.
  bool Covers(const std::string& text) const;
  // At a pixel height (the em square's): the line height, the width of a
  // line of UTF-8 text, and its mask.
  int LineHeight(int pixels) const;
  int Width(int pixels, const std::string& text) const;
  TTextMask Rasterise(int pixels, const std::string& text) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The code points of UTF-8 text; each byte of a malformed sequence becomes
// a U+FFFD, as the desktop reads it.
std::vector<uint32_t> DecodeUtf8(const std::string& text);
