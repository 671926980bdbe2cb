/*
 * Keeps the sprite sheets and sounds as two constant tables of properties and built-in file bytes,
 * and fills the platform's lists from them at run time. A picture's bytes are decoded and moved
 * into a list item with its drawing properties, while a sound's bytes go with the sound device
 * straight to a new wave item. Both loaders walk their table in order, so a row's place becomes
 * its index in the list, and moving a row renumbers the items after it.
 */
#include "assets/catalogue.h"

#include <utility>

#include "Burst_bmp.h"
#include "CellCursor_bmp.h"
#include "Drop_bmp.h"
#include "EDIT_bmp.h"
#include "Hazard_bmp.h"
#include "LEFT_bmp.h"
#include "LOAD_bmp.h"
#include "Logo_bmp.h"
#include "Pointer_bmp.h"
#include "RIGHT_bmp.h"
#include "ResetButton_bmp.h"
#include "SAVE_bmp.h"
#include "START_bmp.h"
#include "SndClear_wav.h"
#include "SndClick_wav.h"
#include "SndFail_wav.h"
#include "SndHit_wav.h"
#include "SndHover_wav.h"
#include "SndJingle_wav.h"
#include "SndPop_wav.h"
#include "SndStageStart_wav.h"
#include "SndTitle_wav.h"
#include "Target_bmp.h"
#include "Tiles_bmp.h"
#include "TitleButton_bmp.h"

// Gives a row its last two values, pointer and byte count. The argument must be a real array: on a
// pointer, sizeof would give the pointer's own size.
#define BUILT_IN(bytes) bytes, sizeof(bytes)

constexpr TRGB Black{0, 0, 0};
constexpr TRGB Lime{0, 255, 0};
constexpr TRGB PaleLime{51, 255, 51};

// Pattern size times pattern count gives the sheet's width: for Tiles, 32 x 5 = 160. A row too
// many fails to compile, but one too few leaves a zeroed entry with null pointers.
const TSheetEntry SheetCatalogue[SheetCount] = {
    {"Tiles", 32, 32, 160, 32, 8, 5, true, Black, true, BUILT_IN(Tiles_bmp)},
    {"Drop", 32, 32, 128, 32, 8, 4, true, Black, true, BUILT_IN(Drop_bmp)},
    {"Hazard", 32, 32, 128, 32, 8, 4, true, Lime, true, BUILT_IN(Hazard_bmp)},
    {"Target", 32, 32, 128, 32, 8, 4, true, PaleLime, true, BUILT_IN(Target_bmp)},
    {"Burst", 32, 32, 128, 32, 8, 4, true, Black, true, BUILT_IN(Burst_bmp)},
    {"ResetButton", 64, 32, 128, 32, 8, 2, false, Black, true, BUILT_IN(ResetButton_bmp)},
    {"TitleButton", 64, 32, 128, 32, 24, 2, false, Black, true, BUILT_IN(TitleButton_bmp)},
    {"Logo", 200, 100, 200, 100, 8, 1, false, Black, true, BUILT_IN(Logo_bmp)},
    {"START", 64, 32, 128, 32, 8, 2, false, Black, true, BUILT_IN(START_bmp)},
    {"EDIT", 64, 32, 128, 32, 8, 2, false, Black, true, BUILT_IN(EDIT_bmp)},
    {"RIGHT", 64, 21, 128, 21, 8, 2, false, Black, false, BUILT_IN(RIGHT_bmp)},
    {"LEFT", 64, 21, 128, 21, 8, 2, false, Black, false, BUILT_IN(LEFT_bmp)},
    {"CellCursor", 32, 32, 64, 32, 4, 2, true, Black, true, BUILT_IN(CellCursor_bmp)},
    {"LOAD", 64, 32, 128, 32, 8, 2, false, Black, true, BUILT_IN(LOAD_bmp)},
    {"SAVE", 64, 32, 128, 32, 8, 2, false, Black, true, BUILT_IN(SAVE_bmp)},
    {"Pointer", 12, 24, 12, 24, 4, 1, true, Lime, false, BUILT_IN(Pointer_bmp)},
};

// Rate, bits and seconds describe the sound here; LoadWaveList passes on only the bytes and their
// size.
const TSoundEntry SoundCatalogue[SoundCount] = {
    {"SndStageStart", 22050, 16, 2.47, BUILT_IN(SndStageStart_wav)},
    {"SndHover", 11025, 8, 0.30, BUILT_IN(SndHover_wav)},
    {"SndJingle", 22050, 16, 1.39, BUILT_IN(SndJingle_wav)},
    {"SndClear", 22050, 16, 0.56, BUILT_IN(SndClear_wav)},
    {"SndPop", 11025, 8, 0.23, BUILT_IN(SndPop_wav)},
    {"SndHit", 11025, 8, 1.28, BUILT_IN(SndHit_wav)},
    {"SndFail", 22050, 16, 1.62, BUILT_IN(SndFail_wav)},
    {"SndClick", 11025, 16, 0.53, BUILT_IN(SndClick_wav)},
    {"SndTitle", 22050, 16, 2.00, BUILT_IN(SndTitle_wav)},
};

void LoadImageList(TDXImageList& list) {
  // Emptied first, so that a second call replaces the items instead of adding sixteen more from
  // index 16 on.
  list.Items.Items.clear();
  for (const TSheetEntry& entry : SheetCatalogue) {
    TPictureCollectionItem item;
    item.Name = entry.Name;
    item.Picture = DecodeBmp(entry.Bmp, entry.BmpSize);
    item.PatternWidth = entry.PatternWidth;
    item.PatternHeight = entry.PatternHeight;
    item.Transparent = entry.Transparent;
    item.TransparentColor = entry.TransparentColor;
    item.SystemMemory = entry.SystemMemory;
    // Moved to spare a copy of the decoded pixels; each pass starts with a fresh item.
    list.Items.Items.push_back(std::move(item));
  }
}

void LoadWaveList(TDXWaveList& list, TDXSound& sound) {
  list.Items.clear();
  for (const TSoundEntry& entry : SoundCatalogue) list.Items.emplace_back(sound, entry.Wav, entry.WavSize);
}
