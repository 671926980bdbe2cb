// The image list: sprite sheets cut into numbered patterns, drawn plain,
// rotated and scaled, or wave-distorted onto a surface.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/surface.h"

using TColorTable = std::array<TRGB, 256>;

class TPictureCollectionItem {
 public:
  std::string Name;
  TBitmap Picture;
  int PatternWidth = 0;
  int PatternHeight = 0;
  int SkipWidth = 0;
  int SkipHeight = 0;
  bool Transparent = false;
  TRGB TransparentColor;
  bool SystemMemory = false;  // the catalogue's setting; where patterns live has no effect here

  // Patterns made by the numbering rule: (Width div w) x (Height div h).
  int PatternCount() const;

  // Cuts the patterns anew (display initialised or restored). Until the first
  // Restore, and after Finalize, every draw does nothing.
  void Restore();
  void Finalize();
  bool Ready() const { return ready_; }

  // Each draw does nothing when the item is not ready or the pattern is out
  // of 0..PatternCount()-1; it must not be called while the surface's canvas
  // is held (throws std::logic_error then).
  void Draw(TDirectDrawSurface& dest, int x, int y, int pattern) const;
  void DrawRotate(TDirectDrawSurface& dest, int x, int y, int width, int height,
                  int pattern, double centerX, double centerY, int angle) const;
  void DrawWaveX(TDirectDrawSurface& dest, int x, int y, int width, int height,
                 int pattern, int amplitude, int wavelength, int phase) const;

 private:
  bool ready_ = false;
  std::vector<uint32_t> pixels_;  // the converted sheet
  uint32_t key_ = 0;              // the converted transparent colour

  // Turned draws: which pattern pixel (an offset from the pattern's origin)
  // each surface pixel around the draw's centre shows, in runs along each
  // row, leaving out pixels off the pattern and of the key colour; kept for
  // each set of arguments drawn lately (the dissolving targets repeat theirs
  // from target to target). The sheet cut anew forgets them.
  struct TTurnedKey {
    int64_t Origin, Stride, W, H;
    int Width, Height;
    uint64_t CenterX, CenterY;
    uint8_t Angle;
    bool Transparent;
    auto operator<=>(const TTurnedKey&) const = default;
  };
  struct TTurnedRun {
    int Left, Count;  // from the centre
    size_t First;     // its first offset
  };
  struct TTurnedShape {
    int Top = 0;                 // first row, from the centre
    std::vector<size_t> RowRuns; // each row's first run, and the end
    std::vector<TTurnedRun> Runs;
    std::vector<int32_t> Offsets;
  };
  static constexpr size_t TurnedShapesKept = 96;
  static constexpr double TurnedShapePixels = 1 << 15;  // larger draws are worked out pixel by pixel
  mutable std::map<TTurnedKey, TTurnedShape> turned_;
};

class TPictureCollection {
 public:
  std::vector<TPictureCollectionItem> Items;
  TColorTable ColorTable{};

  TPictureCollectionItem& operator[](int i) { return Items.at(size_t(i)); }
  const TPictureCollectionItem& operator[](int i) const { return Items.at(size_t(i)); }
  int Count() const { return int(Items.size()); }

  // Fills ColorTable: the 16 fixed colours at 0..7 and 248..255, then every
  // colour of the sheets of at most 8 bits, item by item, into the lowest
  // free entry unless already present; the rest stays black.
  void MakeColorTable();
};

class TDXImageList {
 public:
  TPictureCollection Items;
};
