// The sound device and its wave items: loaded on first play, plays overlap.
#include "platform/sound.h"

#include "platform/backend.h"

TDXSound::TDXSound(TBackend& backend) : backend_(backend) {}

void TDXSound::Initialize() {
  // No usable device is not an error: the game then runs silently.
  try {
    initialized_ = backend_.OpenAudio();
  } catch (...) {
    initialized_ = false;
  }
}

TWaveCollectionItem::TWaveCollectionItem(TDXSound& sound, const uint8_t* wave, size_t size)
    : sound_(sound), wave_(wave), size_(size) {}

void TWaveCollectionItem::Play(bool /*wait*/) {
  // The game never waits for a sound to end; every play returns at once.
  if (!sound_.Initialized()) return;
  if (handle_ < 0) handle_ = sound_.Backend().LoadWave(wave_, size_);
  sound_.Backend().PlayWave(handle_);
}
