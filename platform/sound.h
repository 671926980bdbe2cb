// The sound device and the wave list: the effects the game adds, started by
// index.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class TBackend;

class TDXSound {
 public:
  explicit TDXSound(TBackend& backend);
  // Opens the device; a missing device is swallowed (Initialized false).
  void Initialize();
  bool Initialized() const { return initialized_; }
  TBackend& Backend() { return backend_; }
 private:
  TBackend& backend_;
  bool initialized_ = false;
};

class TWaveCollectionItem {
 public:
  TWaveCollectionItem(TDXSound& sound, const uint8_t* wave, size_t size);
  // Starts the item from its beginning and returns at once; plays overlap.
  // Does nothing, silently, without an initialised device.
  void Play(bool wait);
  // The backend's handle once loaded, -1 before (replays map plays to items).
  int Handle() const { return handle_; }
 private:
  TDXSound& sound_;
  const uint8_t* wave_;
  size_t size_;
  int handle_ = -1;
};

class TDXWaveList {
 public:
  std::vector<TWaveCollectionItem> Items;
};
