// The nine built-in waves: their format, length and loudness, and the wave
// list that hands them to the sound device in index order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "platform/headless/headless_backend.h"

namespace {

// The samples pointer looks into the buffer given to ParseWave, so that buffer must outlive this
// struct. While null it means that no data chunk was found.
struct TWaveFormat {
  int format = 0, channels = 0, rate = 0, bits = 0, blockAlign = 0;
  const uint8_t* samples = nullptr;
  size_t sampleBytes = 0;
};

// Little-endian, so it starts from the last byte: 0x22 0x56 gives 0x5622, which is 22050.
uint32_t Le(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Walks the RIFF chunks; throws on anything malformed or missing.
TWaveFormat ParseWave(const uint8_t* data, size_t size) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    throw std::runtime_error("not RIFF WAVE");
  // The RIFF size leaves out the tag and the size field itself, hence the 8.
  if (Le(data + 4, 4) + 8 != size) throw std::runtime_error("RIFF size does not match the file");
  TWaveFormat w;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= size) {
    uint32_t length = Le(data + at + 4, 4);
    if (at + 8 + length > size) throw std::runtime_error("chunk runs past the end");
    const uint8_t* body = data + at + 8;
    if (std::memcmp(data + at, "fmt ", 4) == 0) {
      w.format = int(Le(body, 2));
      w.channels = int(Le(body + 2, 2));
      w.rate = int(Le(body + 4, 4));
      w.blockAlign = int(Le(body + 12, 2));
      w.bits = int(Le(body + 14, 2));
      haveFormat = true;
    } else if (std::memcmp(data + at, "data", 4) == 0) {
      w.samples = body;
      w.sampleBytes = length;
    }
    // Chunks are padded to an even length and the pad byte is not counted: a chunk of length 5
    // moves on by 8 + 5 + 1 = 14.
    at += 8 + length + (length & 1);
  }
  if (!haveFormat || !w.samples) throw std::runtime_error("fmt or data chunk missing");
  return w;
}

// Peak and RMS level as fractions of full scale.
std::pair<double, double> Levels(const TWaveFormat& w) {
  double peak = 0, sum = 0;
  size_t n = w.sampleBytes / (w.bits / 8);
  for (size_t i = 0; i < n; ++i) {
    // Eight-bit samples are unsigned with silence at 128, so 0 becomes -1.0. Sixteen-bit samples
    // are signed, and the cast brings the sign back: 0xFFFF becomes -1, not 65535.
    double v = w.bits == 8 ? (w.samples[i] - 128) / 128.0
                           : int16_t(Le(w.samples + 2 * i, 2)) / 32768.0;
    peak = std::max(peak, std::abs(v));
    sum += v * v;
  }
  return {peak, std::sqrt(sum / double(n))};
}

// A row's place in the table is the sound's index in the catalogue, so the order of the rows
// matters.
struct TSoundRow {
  const char* name;
  int rate, bits;
  double seconds;
};

// The sound table of the game.
const TSoundRow SheetRows[SoundCount] = {
    {"SndStageStart", 22050, 16, 2.47}, {"SndHover", 11025, 8, 0.30}, {"SndJingle", 22050, 16, 1.39},
    {"SndClear", 22050, 16, 0.56},      {"SndPop", 11025, 8, 0.23},   {"SndHit", 11025, 8, 1.28},
    {"SndFail", 22050, 16, 1.62},       {"SndClick", 11025, 16, 0.53}, {"SndTitle", 22050, 16, 2.00},
};

TEST(SoundCatalogue, EveryWaveHasItsFormatAndLength) {
  for (int i = 0; i < SoundCount; ++i) {
    const TSoundRow& row = SheetRows[i];
    const TSoundEntry& entry = SoundCatalogue[i];
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(entry.Name, row.name);
    EXPECT_EQ(entry.Rate, row.rate);
    EXPECT_EQ(entry.Bits, row.bits);
    EXPECT_DOUBLE_EQ(entry.Seconds, row.seconds);
    TWaveFormat w = ParseWave(entry.Wav, entry.WavSize);
    EXPECT_EQ(w.format, 1) << "uncompressed PCM";
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, row.rate);
    EXPECT_EQ(w.bits, row.bits);
    EXPECT_EQ(w.blockAlign, row.bits / 8);
    // Bytes over block size gives sample frames, and frames over rate gives seconds: 88200 bytes
    // of 16-bit mono at 22050 Hz last 2 seconds. The stated length is rounded, so the measured one
    // may differ by a hundredth.
    double seconds = double(w.sampleBytes) / w.blockAlign / w.rate;
    EXPECT_NEAR(seconds, row.seconds, 0.01);
  }
}

TEST(SoundCatalogue, NoWaveIsSilentOrClipped) {
  for (int i = 0; i < SoundCount; ++i) {
    SCOPED_TRACE(SheetRows[i].name);
    auto [peak, rms] = Levels(ParseWave(SoundCatalogue[i].Wav, SoundCatalogue[i].WavSize));
    // Peak alone would pass a single click in silence, so the RMS level must also clear a floor.
    EXPECT_GT(peak, 0.5);
    EXPECT_LT(peak, 0.999);
    EXPECT_GT(rms, 0.03);
  }
}

TEST(SoundCatalogue, WaveParserRejectsBrokenFiles) {
  const TSoundEntry& pop = SoundCatalogue[4];
  std::vector<uint8_t> bytes(pop.Wav, pop.Wav + pop.WavSize);
  EXPECT_NO_THROW(ParseWave(bytes.data(), bytes.size()));
  // One byte less no longer agrees with the RIFF size field. The change below keeps the size right
  // and spoils the WAVE tag instead.
  EXPECT_THROW(ParseWave(bytes.data(), bytes.size() - 1), std::runtime_error);
  bytes[8] = 'X';
  EXPECT_THROW(ParseWave(bytes.data(), bytes.size()), std::runtime_error);
}

// Records which bytes the sound device is handed for each load.
class TRecordingBackend : public THeadlessBackend {
 public:
  TRecordingBackend() : THeadlessBackend(nullptr) {}
  // Notes the call and then passes it on, so the headless device goes on working as usual.
  int LoadWave(const uint8_t* data, size_t size) override {
    Loaded.push_back({data, size});
    return THeadlessBackend::LoadWave(data, size);
  }
  // Addresses, not copies, so the test can tell that the catalogue's own bytes were handed over.
  std::vector<std::pair<const uint8_t*, size_t>> Loaded;
};

TEST(SoundCatalogue, WaveListPlaysEachItemsOwnWave) {
  TRecordingBackend backend;
  TDXSound sound(backend);
  sound.Initialize();
  ASSERT_TRUE(sound.Initialized());
  TDXWaveList list;
  LoadWaveList(list, sound);
  ASSERT_EQ(list.Items.size(), size_t(SoundCount));
  // Play in reverse so that order of loading cannot hide a mix-up.
  for (int i = SoundCount - 1; i >= 0; --i) list.Items[size_t(i)].Play(false);
  ASSERT_EQ(backend.Loaded.size(), size_t(SoundCount));
  for (int i = 0; i < SoundCount; ++i) {
    // Waves are expected to reach the device when first played, so the loads stand in reverse:
    // with nine sounds, item 0 is the last, at place 8.
    auto [data, size] = backend.Loaded[size_t(SoundCount - 1 - i)];
    EXPECT_EQ(data, SoundCatalogue[i].Wav) << SheetRows[i].name;
    EXPECT_EQ(size, SoundCatalogue[i].WavSize) << SheetRows[i].name;
  }
  EXPECT_EQ(backend.PlayedWaves.size(), size_t(SoundCount));
}

// A second load must not append, which would leave 18 items. The sound device is not initialized
// here, so filling the list may not depend on that.
TEST(SoundCatalogue, LoadingTwiceReplacesTheList) {
  TRecordingBackend backend;
  TDXSound sound(backend);
  TDXWaveList list;
  LoadWaveList(list, sound);
  LoadWaveList(list, sound);
  EXPECT_EQ(list.Items.size(), size_t(SoundCount));
}

}  // namespace
