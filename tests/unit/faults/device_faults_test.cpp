// A machine without a sound device, without a MIDI synthesiser, without the
// music file, the Japanese font or a display: each ends in a clear,
// user-facing outcome.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/errors.h"
#include "tests/support/file_bytes.h"
#include "tests/support/headless_game.h"

namespace fs = std::filesystem;

namespace {

// Child mode for the font case: run before gtest so fontconfig reads the
// configuration named in FONTCONFIG_FILE the first time it starts. Prints
// what the text renderer said and exits.
const bool FontProbe = [] {
  if (!std::getenv("MURUKA_FONT_PROBE")) return false;
  try {
    TTextRenderer text(GameFont());
    std::printf("constructed\n");
    std::fflush(stdout);
    std::_Exit(0);
  } catch (const std::exception& e) {
    std::printf("%s\n", e.what());
    std::fflush(stdout);
    std::_Exit(3);
  }
}();

const char SmallMidi[] = "MThd\0\0\0\6\0\0\0\1\0\x60" "MTrk\0\0\0\4\0\xFF\x2F\0";

// A fresh program folder entered as the working directory, with what the
// case puts in it; the game is built on demand so its failures can be seen.
class DeviceFaults : public HeadlessGameFixture {
 protected:
  void WriteMusic(const std::string& bytes) {
    std::ofstream out(dir_ + "/muruka2.mid", std::ios::binary);
    out << bytes;
  }

  void Start() {
    StartForm();
    form_->Game.GameState.MouseX = 630;
  }

  // Frames until the scene is reached, at most limit.
  bool RunUntilScene(uint8_t scene, int limit) {
    for (int i = 0; i < limit && form_->Game.GameState.Scene != scene; ++i) form_->DXTimer1Timer(16);
    return form_->Game.GameState.Scene == scene;
  }
};

TEST_F(DeviceFaults, WithoutSoundDeviceTheGameRunsSilently) {
  WriteMusic(std::string(SmallMidi, sizeof SmallMidi - 1));
  backend_->AudioDeviceAvailable = false;
  ASSERT_NO_THROW(Start());
  EXPECT_FALSE(form_->DXSound1.Initialized());
  // Through the logo's jingle to the title: the request is never played and
  // stays queued until the next one replaces it.
  ASSERT_TRUE(RunUntilScene(scTitle, 400));
  EXPECT_TRUE(backend_->PlayedWaves.empty());
  EXPECT_EQ(form_->Game.GameState.Play.PendingSound, int32_t(SndJingle) + 1);
  EXPECT_GT(backend_->PresentCount, 300);
}

TEST_F(DeviceFaults, MusicPlaysOnlyWithASynthesiser) {
  for (bool synth : {true, false}) {
    SCOPED_TRACE(synth ? "with synthesiser" : "without synthesiser");
    WriteMusic(std::string(SmallMidi, sizeof SmallMidi - 1));
    backend_->SynthesiserAvailable = synth;
    backend_->MusicIsPlaying = false;
    form_.reset();
    ASSERT_NO_THROW(Start());
    // The banner's last frame hands over to the messages, which start the music.
    form_->Game.GameState.Scene = scEndingBanner;
    form_->Game.GameState.Clock = 9990;
    ASSERT_TRUE(RunUntilScene(scEndingMessages, 2));
    EXPECT_EQ(backend_->MusicIsPlaying, synth);
    // The messages go on either way.
    for (int i = 0; i < 50; ++i) form_->DXTimer1Timer(100);
    EXPECT_EQ(form_->Game.GameState.Scene, scEndingMessages);
    EXPECT_GT(form_->Game.GameState.Clock, 4000);
  }
}

TEST_F(DeviceFaults, MissingOrDamagedMusicStopsStartUpNamingTheFile) {
  struct TCase {
    const char* Name;
    bool Present;
    std::string Bytes;
    const char* Says;
  };
  const TCase cases[] = {
      {"missing", false, "", "が見つかりません"},
      {"empty", true, "", "は MIDI ファイルではありません"},
      {"not MIDI", true, "RIFF\x10\0\0\0WAVEfmt ", "は MIDI ファイルではありません"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove(dir_ + "/muruka2.mid");
    if (c.Present) WriteMusic(c.Bytes);
    try {
      StartUp(*app_, dir_, 1);
      ADD_FAILURE() << "the game started without its music";
    } catch (const EMCIDeviceError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("muruka2.mid"), std::string::npos) << message;
      EXPECT_NE(message.find(c.Says), std::string::npos) << message;
    }
  }
}

TEST_F(DeviceFaults, WithoutADisplayStartUpEndsBeforeAnyFrameAndWritesNothing) {
  WriteMusic(std::string(SmallMidi, sizeof SmallMidi - 1));
  const std::string record = "12345\r\n678\r\n";  // fails its check: read as stage 1
  WriteAll(dir_ + "/pass.dat", record);
  backend_->FailOpenDisplay = true;
  try {
    StartUp(*app_, dir_, 1);
    ADD_FAILURE() << "the game started without a display";
  } catch (const EDXDrawError& e) {
    EXPECT_STREQ(e.what(), "ディスプレイモードを変更できません (640x480 8bit)");
  }
  // The form is gone with its display never initialised: no frame, no
  // record written, and the title was handed over for the report.
  EXPECT_EQ(backend_->PresentCount, 0);
  EXPECT_FALSE(backend_->DisplayOpen);
  EXPECT_EQ(ReadAll(dir_ + "/pass.dat"), record);
  EXPECT_EQ(app_->Title, GameTitle);
  EXPECT_EQ(backend_->WindowTitle, GameTitle);
}

TEST(FontFault, WithoutAJapaneseFaceTheRendererSaysWhatToInstall) {
  // A child process whose fontconfig knows no font at all.
  char pattern[] = "/tmp/muruka-nofont-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  {
    std::ofstream conf(dir + "/fonts.conf");
    conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
         << "<fontconfig><cachedir>" << dir << "/cache</cachedir></fontconfig>\n";
  }
  const std::string command = "MURUKA_FONT_PROBE=1 FONTCONFIG_FILE=" + dir + "/fonts.conf FONTCONFIG_PATH=" + dir +
                              " ASAN_OPTIONS=detect_leaks=0 /proc/" + std::to_string(getpid()) + "/exe 2>/dev/null";
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, child)) output += buffer;
  const int status = pclose(child);
  std::error_code ec;
  fs::remove_all(dir, ec);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << output;
  EXPECT_NE(output.find("No Japanese font found"), std::string::npos) << output;
  EXPECT_NE(output.find("fonts-ipafont-gothic"), std::string::npos) << output;
}

}  // namespace
