// Sound items and the MIDI player over the headless backend.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/headless/headless_backend.h"
#include "platform/media_player.h"
#include "platform/sound.h"

namespace {

namespace fs = std::filesystem;

// The smallest RIFF WAVE header the mixer accepts as a start.
const std::vector<uint8_t> WaveBytes = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E'};

// The input callback leaves the event untouched and returns false.
THeadlessBackend MakeBackend() {
  return THeadlessBackend([](TInputEvent&, bool) { return false; });
}

TEST(RuntimeSound, WithoutADevicePlaysDoNothing) {
  THeadlessBackend backend = MakeBackend();
  // Cleared before Initialize, which then leaves Initialized() false. Play must still return
  // normally, without even loading the wave.
  backend.AudioDeviceAvailable = false;
  TDXSound sound(backend);
  sound.Initialize();
  EXPECT_FALSE(sound.Initialized());
  TWaveCollectionItem item(sound, WaveBytes.data(), WaveBytes.size());
  item.Play(false);
  EXPECT_TRUE(backend.PlayedWaves.empty());
  EXPECT_EQ(backend.WavesLoaded, 0);
}

TEST(RuntimeSound, OverlappingPlaysAllReachTheDeviceAndLoadOnce) {
  THeadlessBackend backend = MakeBackend();
  TDXSound sound(backend);
  sound.Initialize();
  ASSERT_TRUE(sound.Initialized());
  TDXWaveList list;
  list.Items.emplace_back(sound, WaveBytes.data(), WaveBytes.size());
  list.Items.emplace_back(sound, WaveBytes.data(), WaveBytes.size());
  EXPECT_EQ(backend.WavesLoaded, 0) << "nothing is loaded before its first play";
  // The second item plays first, so it gets wave number 0 and the first item gets 1. Later plays
  // reuse the number, giving 0, 1, 0, 0 from two loads, although both items hold the same bytes.
  list.Items[1].Play(false);
  list.Items[0].Play(false);
  list.Items[1].Play(false);
  list.Items[1].Play(false);
  EXPECT_EQ(backend.WavesLoaded, 2);
  EXPECT_EQ(backend.PlayedWaves, (std::vector<int>{0, 1, 0, 0}));
}

TEST(RuntimeSound, ABrokenWaveIsAnErrorNotSilence) {
  THeadlessBackend backend = MakeBackend();
  TDXSound sound(backend);
  sound.Initialize();
  const uint8_t junk[] = {'J', 'U', 'N', 'K'};
  // Construction is outside the expectation: bad bytes must go unnoticed here and raise the error
  // only when Play loads them.
  TWaveCollectionItem item(sound, junk, sizeof junk);
  EXPECT_THROW(item.Play(false), std::runtime_error);
}

// The player is built on the backend, so the backend must stay declared before it. The folder
// carries the test's name, which keeps tests of this fixture apart, and SetUp clears whatever an
// aborted run left there.
struct TMusicFixture : ::testing::Test {
  fs::path dir;
  THeadlessBackend backend = MakeBackend();
  TMediaPlayer player{backend};
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("runtime_music_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& bytes) {
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the path is returned.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
};

TEST_F(TMusicFixture, OpeningAnythingButAMidiFileRaisesAnErrorNamingIt) {
  // A path that exists and has the right extension, yet is no file.
  fs::create_directories(dir / "folder.mid");
  const std::string cases[] = {
      (dir / "muruka2.mid").string(),  // missing
      Write("wave.mid", "RIFF\x24\0\0\0WAVE"),
      Write("empty.mid", ""),
      Write("short.mid", "MTh"),
      (dir / "folder.mid").string(),
  };
  for (const std::string& path : cases) {
    player.FileName = path;
    try {
      player.Open();
      ADD_FAILURE() << path << " opened";
    } catch (const EMCIDeviceError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_FALSE(backend.MusicOpened) << path;
    // Play after a failed Open must neither throw nor start anything. The same player then goes on
    // to the next path.
    player.Play();
    EXPECT_FALSE(player.Playing()) << path;
  }
}

TEST_F(TMusicFixture, AMidiFileOpensAndPlays) {
  // The explicit length of 14 keeps the zero bytes; without it the string would end after "MThd".
  player.FileName = Write("muruka2.mid", std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14));
  player.Open();
  EXPECT_TRUE(backend.MusicOpened);
  EXPECT_EQ(backend.MusicPath, player.FileName);
  player.Previous();
  player.Play();
  // Counted after both calls, so the one rewind is from Previous and Play adds none.
  EXPECT_EQ(backend.MusicRewinds, 1);
  EXPECT_TRUE(player.Playing());
  player.Stop();
  EXPECT_FALSE(player.Playing());
}

TEST_F(TMusicFixture, WithoutASynthesiserTheMusicIsSilentNotAnError) {
  // Set before Open, since opening, rewinding and playing must all pass without an exception.
  backend.SynthesiserAvailable = false;
  player.FileName = Write("muruka2.mid", "MThd\0\0\0\x06");
  player.Open();
  player.Previous();
  player.Play();
  EXPECT_FALSE(player.Playing());
}

}  // namespace
