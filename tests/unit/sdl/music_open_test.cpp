// The real backend's MIDI player: the file is checked and read when it is
// opened (start-up stops on a missing or foreign file), and the piece is
// made from the bytes read then, whatever becomes of the file afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "assets/catalogue.h"
#include "platform/errors.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class SdlMusic : public TempFolderTest {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempFolderTest::SetUp();
  }
};

TEST_F(SdlMusic, MissingOrForeignFilesStopTheOpenWithTheirName) {
  TSdlBackend backend;
  const fs::path missing = dir_ / "muruka2.mid";
  try {
    backend.OpenMusic(missing.string());
    FAIL() << "a missing file was opened";
  } catch (const EMCIDeviceError& e) {
    EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
  }
  std::ofstream(missing) << "RIFF....WAVE";
  EXPECT_THROW(backend.OpenMusic(missing.string()), EMCIDeviceError);
  EXPECT_FALSE(backend.MusicPlaying());
}

TEST_F(SdlMusic, ThePieceIsTheFileAsReadWhenOpened) {
  const fs::path copy = dir_ / "muruka2.mid";
  fs::copy_file(fs::path(MURUKA_SOURCE_DIR) / "assets" / MusicFileName, copy);
  TSdlBackend backend;
  ASSERT_TRUE(backend.OpenAudio()) << "no dummy audio device";
  backend.OpenMusic(copy.string());
  // Gone before the piece is first needed, as if the working directory
  // had changed: the music still plays.
  fs::remove(copy);
  backend.MusicRewind();
  backend.MusicPlay();
  EXPECT_TRUE(backend.MusicPlaying());
  backend.MusicStop();
  EXPECT_FALSE(backend.MusicPlaying());
}

}  // namespace
