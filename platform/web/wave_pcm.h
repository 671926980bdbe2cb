// RIFF WAVE files of 8- or 16-bit PCM (the kind the game's sounds are) as
// float samples, for the page's Web Audio buffers. Pure: built natively too,
// for its tests.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct TWavePcm {
  int Channels = 0, Rate = 0, Frames = 0;
  // -1..1, one channel after another (Frames samples each).
  std::vector<float> Samples;
};

// Throws std::runtime_error ("sound cannot be loaded: " and why) for
// anything else; a data chunk cut short plays what it holds.
TWavePcm DecodeWavePcm(const uint8_t* data, size_t size);
