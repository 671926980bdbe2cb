// The ending's music is heard about as loud as the effects: each sound is
// played alone through the real backend into SDL's disk audio driver, the
// capture is measured with sox, and the music's RMS level must lie within
// 3 dB of the median of the nine effects', without clipping. The disk driver
// runs as fast as it can (no delay), so the captures do not depend on the
// clock: only on what the mixer and the synthesiser compute.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "assets/catalogue.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A peak this close to full scale means samples were cut off.
constexpr double ClipDb = -0.1;

struct TLevel {
  double RmsDb = 0;   // RMS level, dBFS
  double PeakDb = 0;  // peak level, dBFS
};

// sox's "stats" for a raw capture of the mixer's output: signed 16-bit
// stereo at the mixer's rate.
TLevel Measure(const fs::path& capture, int rate) {
  const std::string command = "sox -t raw -r " + std::to_string(rate) +
                              " -e signed -b 16 -c 2 '" + capture.string() + "' -n stats 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run sox");
  TLevel level;
  bool rms = false, peak = false;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) {
    if (std::sscanf(line, "RMS lev dB %lf", &level.RmsDb) == 1) rms = true;
    if (std::sscanf(line, "Pk lev dB %lf", &level.PeakDb) == 1) peak = true;
  }
  pclose(pipe);
  if (!rms || !peak) throw std::runtime_error("sox gave no levels for " + capture.string());
  return level;
}

// The captured samples without the silence before and after the sound, so
// the level is the sound's own, however long the device ran around it.
void TrimSilence(const fs::path& capture) {
  FILE* in = std::fopen(capture.c_str(), "rb");
  if (!in) throw std::runtime_error("no capture " + capture.string());
  std::vector<int16_t> samples;
  int16_t buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, sizeof buffer[0], 4096, in)) > 0) samples.insert(samples.end(), buffer, buffer + n);
  std::fclose(in);
  size_t first = 0, last = samples.size();
  while (first < last && samples[first] == 0) ++first;
  while (last > first && samples[last - 1] == 0) --last;
  first &= ~size_t(1);  // whole stereo frames
  last = (last + 1) & ~size_t(1);
  FILE* out = std::fopen(capture.c_str(), "wb");
  std::fwrite(samples.data() + first, sizeof samples[0], last - first, out);
  std::fclose(out);
}

class SoundLevels : public TempFolderTest {
 protected:
  // Plays one sound through a fresh backend into its own capture; play
  // returns when everything the sound makes has been rendered.
  template <typename Play>
  TLevel Capture(const std::string& name, Play play) {
    const fs::path capture = dir_ / (name + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    int rate = 0;
    {
      TSdlBackend backend;
      if (!backend.OpenAudio()) throw std::runtime_error("the disk audio driver did not open");
      const TSdlBackend::TAudioFormat format = backend.AudioFormat();
      rate = format.Rate;
      if (!format.Stereo16) throw std::runtime_error("the mixer is not 16-bit stereo");
      play(backend, capture, rate);
    }
    TrimSilence(capture);
    return Measure(capture, rate);
  }
};

// Waits until the capture holds at least the given seconds after its
// current end: the sound has then been mixed in whole.
void WaitRendered(const fs::path& capture, int rate, double seconds) {
  std::error_code ec;
  const auto start = fs::file_size(capture, ec);
  const uintmax_t need = (ec ? 0 : start) + uintmax_t(seconds * rate) * 4;
  for (int i = 0; i < 60000; ++i) {
    if (fs::file_size(capture, ec) >= need && !ec) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  throw std::runtime_error("the disk driver stopped rendering");
}

TEST_F(SoundLevels, MusicIsWithinThreeDecibelsOfTheEffects) {
  std::vector<double> effects;
  for (const TSoundEntry& sound : SoundCatalogue) {
    const TLevel level = Capture(sound.Name, [&](TSdlBackend& backend, const fs::path& capture, int rate) {
      backend.PlayWave(backend.LoadWave(sound.Wav, sound.WavSize));
      WaitRendered(capture, rate, sound.Seconds + 0.5);
    });
    EXPECT_LT(level.PeakDb, ClipDb) << sound.Name << " clips";
    effects.push_back(level.RmsDb);
    std::printf("%-14s RMS %6.2f dBFS, peak %6.2f dBFS\n", sound.Name, level.RmsDb, level.PeakDb);
  }
  std::sort(effects.begin(), effects.end());
  const double median = effects[effects.size() / 2];

  const fs::path midi = fs::path(MURUKA_SOURCE_DIR) / "assets" / MusicFileName;
  const TLevel music = Capture("music", [&](TSdlBackend& backend, const fs::path&, int) {
    backend.OpenMusic(midi.string());
    backend.MusicRewind();
    backend.MusicPlay();
    for (int i = 0; i < 600000 && backend.MusicPlaying(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(backend.MusicPlaying()) << "the piece never ended";
  });
  std::printf("music          RMS %6.2f dBFS, peak %6.2f dBFS; effects' median %6.2f dBFS\n",
              music.RmsDb, music.PeakDb, median);
  EXPECT_NEAR(music.RmsDb, median, 3.0);
  EXPECT_LT(music.PeakDb, ClipDb) << "the music clips";
}

}  // namespace
