// The real backend's MIDI player: the file is checked and read when it is
// opened (start-up stops on a missing or foreign file), and the piece is
// made from the bytes read then, whatever becomes of the file afterwards.
// What else lies in the folder the game is started from changes nothing.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "assets/catalogue.h"
#include "platform/errors.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/support/file_bytes.h"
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

// There, only "muruka2.mid" itself is opened: a "timidity.cfg" beside it
// (and what its lines name) is left unread.
TEST_F(SdlMusic, OnlyTheMusicFileIsOpenedInTheLaunchFolder) {
  fs::copy_file(fs::path(MURUKA_SOURCE_DIR) / "assets" / MusicFileName, dir_ / "muruka2.mid");
  WriteAll(dir_ / "timidity.cfg", "source bait.cfg\ndir " + dir_.string() + "\n");
  WriteAll(dir_ / "bait.cfg", "# nothing to see\n");
  const fs::path before = fs::current_path();
  fs::current_path(dir_);

  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, dir_.c_str(), IN_OPEN), 0);
  {
    TSdlBackend backend;
    backend.OpenMusic("muruka2.mid");  // by bare name, as the game does
    backend.MusicPlay();
    EXPECT_TRUE(backend.MusicPlaying()) << "the piece still plays";
  }
  std::set<std::string> opened;
  alignas(inotify_event) char buffer[8192];
  for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* at = buffer; at < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      opened.insert(event->len > 0 ? std::string(event->name) : std::string("(the folder itself)"));
      at += sizeof(inotify_event) + event->len;
    }
  }
  close(watch);
  fs::current_path(before);
  EXPECT_EQ(opened, std::set<std::string>{"muruka2.mid"});
}

}  // namespace
