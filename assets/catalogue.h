// The catalogue of sprite sheets and sounds, built into the program.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/image_list.h"
#include "platform/sound.h"

struct TSheetEntry {
  const char* Name;
  int PatternWidth, PatternHeight;
  int SheetWidth, SheetHeight;
  int BitCount;
  int Patterns;
  bool Transparent;
  TRGB TransparentColor;
  bool SystemMemory;
  const uint8_t* Bmp;  // the BMP file as built in
  size_t BmpSize;
};

struct TSoundEntry {
  const char* Name;
  int Rate;        // Hz
  int Bits;        // 8 or 16, mono
  double Seconds;
  const uint8_t* Wav;  // the RIFF WAVE file as built in
  size_t WavSize;
};

constexpr int SheetCount = 16;
constexpr int SoundCount = 9;
extern const TSheetEntry SheetCatalogue[SheetCount];
extern const TSoundEntry SoundCatalogue[SoundCount];

// Fills the image list with the sixteen items, decoded from the built-in BMPs.
void LoadImageList(TDXImageList& list);
// Fills the wave list with the nine items.
void LoadWaveList(TDXWaveList& list, TDXSound& sound);

// The music file's bare name, opened from the start directory.
constexpr const char* MusicFileName = "muruka2.mid";
