/*
 * Turns a RIFF WAVE held in memory into float samples: one walk over the chunks gathers the format
 * and finds the samples, the checks after it reject what the conversion cannot handle, and a last
 * loop scales the samples and groups them by channel.
 */
#include "platform/web/wave_pcm.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

TWavePcm DecodeWavePcm(const uint8_t* data, size_t size) {
  auto bad = [](const char* why) { return std::runtime_error(std::string("sound cannot be loaded: ") + why); };
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    throw bad("not a RIFF WAVE");
  TWavePcm pcm;
  int bits = 0;
  const uint8_t* samples = nullptr;
  size_t length = 0;
  for (size_t at = 12; at + 8 <= size;) {
    const uint32_t chunk = Le32(data + at + 4);
    const uint8_t* body = data + at + 8;
    const size_t room = size - at - 8;
    if (std::memcmp(data + at, "fmt ", 4) == 0) {
      if (chunk < 16 || room < 16) throw bad("short format");
      if (Le16(body) != 1) throw bad("not PCM");
      pcm.Channels = Le16(body + 2);
      pcm.Rate = int(Le32(body + 4));
      bits = Le16(body + 14);
    } else if (std::memcmp(data + at, "data", 4) == 0) {
      samples = body;
      length = std::min<size_t>(chunk, room);  // a cut file plays what it has
      // The walk ends here, so the format must come before the data; otherwise Channels is still 0
      // and the check below throws.
      break;
    }
    if (chunk > room) break;  // runs past the end: nothing more to find
    // Chunk bodies are padded to an even length: one of 5 bytes moves at by 8 + 5 + 1 = 14.
    at += 8 + size_t(chunk) + (chunk & 1);
  }
  if (pcm.Channels < 1 || pcm.Channels > 2 || pcm.Rate < 3000 || pcm.Rate > 192000) throw bad("unusual format");
  if (bits != 8 && bits != 16) throw bad("not 8- or 16-bit");
  if (!samples) throw bad("no samples");
  const int bytes = bits / 8;
  pcm.Frames = int(length / size_t(bytes * pcm.Channels));
  if (pcm.Frames == 0) throw bad("no samples");
  pcm.Samples.resize(size_t(pcm.Frames) * pcm.Channels);
  for (int i = 0; i < pcm.Frames; ++i)
    for (int c = 0; c < pcm.Channels; ++c) {
      const uint8_t* s = samples + (size_t(i) * pcm.Channels + c) * bytes;
      // 8-bit samples are unsigned around 128, so 0 becomes -1 and 192 becomes 0.5; 16-bit ones
      // are signed.
      const float v = bits == 8 ? (int(s[0]) - 128) / 128.0f : int16_t(Le16(s)) / 32768.0f;
      // With 3 frames, frame 1 of channel 1 lands at 1 * 3 + 1 = 4.
      pcm.Samples[size_t(c) * pcm.Frames + i] = v;
    }
  return pcm;
}

