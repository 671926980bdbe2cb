// Where the game keeps its files: beside a program that runs from a folder
// of its own, in the player's data folder once it is installed; and the
// music found in the start folder first, then in the installed data.
#include "app/data_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/progress.h"
#include "platform/errors.h"
#include "tests/support/file_bytes.h"
#include "tests/support/headless_game.h"

namespace fs = std::filesystem;

namespace {

// Checks the choice of folders in three stages: ChooseDataFolders with facts given as values,
// FindDataFolders on a scratch tree with HOME and XDG_DATA_HOME redirected, and OpenMusicFrom and
// a whole form on the headless backend. The environment and the working directory belong to the
// whole process, so the fixtures save them before a case and put them back after it. The bytes
// below serve as the music wherever a playable file is needed.
const char SmallMidi[] = "MThd\0\0\0\6\0\0\0\1\0\x60" "MTrk\0\0\0\4\0\xFF\x2F\0";
// The length is passed because the bytes hold zeros, at which a string made from the pointer alone
// would end; the minus 1 drops the literal's closing zero.
const std::string MidiBytes(SmallMidi, sizeof SmallMidi - 1);

TEST(DataFolders, ChosenFromTheProgramFolderAndTheEnvironment) {
  struct TCase {
    const char* Name;
    // In order: the program's folder, whether it can be written, the installed data folder or
    // empty, XDG_DATA_HOME and HOME.
    TFolderFacts Facts;
    bool Installed;
    std::string DataDir;
    std::vector<std::string> Music;
  };
  // The program's folder is kept only when it can be written and no installed data folder is
  // given. Otherwise an absolute XDG_DATA_HOME comes first, then HOME: "/x/data/" gives
  // "/x/data/muruka2" without a doubled slash, while "data" is passed over for
  // "/home/p/.local/share/muruka2".
  const TCase cases[] = {
      {"run from its own folder", {"/games/m2", true, "", "/x/data", "/home/p"},
       false, "/games/m2", {"muruka2.mid"}},
      {"read-only folder, XDG set", {"/opt/m2", false, "", "/x/data", "/home/p"},
       true, "/x/data/muruka2", {"muruka2.mid"}},
      {"read-only folder, XDG unset", {"/opt/m2", false, "", "", "/home/p"},
       true, "/home/p/.local/share/muruka2", {"muruka2.mid"}},
      {"installed tree, writable (root, or a prefix of the player's)",
       {"/usr/bin", true, "/usr/share/muruka2", "", "/root"},
       true, "/root/.local/share/muruka2", {"muruka2.mid", "/usr/share/muruka2/muruka2.mid"}},
      {"installed tree, read-only", {"/usr/bin", false, "/usr/share/muruka2", "/x/data/", "/home/p"},
       true, "/x/data/muruka2", {"muruka2.mid", "/usr/share/muruka2/muruka2.mid"}},
      {"relative XDG is ignored", {"/usr/bin", false, "/usr/share/muruka2", "data", "/home/p"},
       true, "/home/p/.local/share/muruka2", {"muruka2.mid", "/usr/share/muruka2/muruka2.mid"}},
      {"no home needed beside the program", {"/games/m2", true, "", "", ""},
       false, "/games/m2", {"muruka2.mid"}},
      {"no home needed with XDG set", {"/opt/m2", false, "", "/x/data", ""},
       true, "/x/data/muruka2", {"muruka2.mid"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TDataFolders folders = ChooseDataFolders(c.Facts);
    EXPECT_EQ(folders.ProgramDir, c.Facts.ProgramDir);
    EXPECT_EQ(folders.Installed, c.Installed);
    EXPECT_EQ(folders.DataDir, c.DataDir);
    EXPECT_EQ(folders.MusicPlaces, c.Music);
  }
}

TEST(DataFolders, InstalledWithoutAHomeIsAStartUpError) {
  // Both count as unset, and with HOME empty no place is left for the data.
  for (const char* xdg : {"", "relative/data"}) {
    SCOPED_TRACE(xdg);
    EXPECT_THROW(ChooseDataFolders({"/usr/bin", false, "/usr/share/muruka2", xdg, ""}), EInOutError);
  }
}

// A scratch folder, HOME pointed into it and XDG_DATA_HOME unset; both
// restored after the case.
class DataFoldersOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/muruka-folders-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    // Before the variables are changed below, or TearDown would restore the scratch values.
    Keep("HOME", oldHome_);
    Keep("XDG_DATA_HOME", oldXdg_);
    home_ = root_ / "home";
    fs::create_directories(home_);
    ::setenv("HOME", home_.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
  }
  void TearDown() override {
    Restore("HOME", oldHome_);
    Restore("XDG_DATA_HOME", oldXdg_);
    // The error_code form does not throw when something cannot be removed.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Copies the value, as setenv may invalidate what getenv returned. An unset variable leaves the
  // optional empty, and Restore then unsets it again instead of setting an empty string.
  static void Keep(const char* name, std::optional<std::string>& to) {
    if (const char* v = std::getenv(name)) to = v;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  // An installed tree under root_: the program's folder, and the data folder
  // where the build puts it relative to it, holding the music.
  fs::path MakeInstalledTree() {
    const fs::path program = root_ / "prefix" / "a" / "b" / "bin";
    // Works on the path's text alone, so .. is folded before the folders exist.
    const fs::path data = (program / InstalledDataFromProgram).lexically_normal();
    fs::create_directories(program);
    fs::create_directories(data);
    WriteAll(data / "muruka2.mid", MidiBytes);
    return program;
  }

  fs::path root_, home_;
  std::optional<std::string> oldHome_, oldXdg_;
};

TEST_F(DataFoldersOnDisk, AFolderOfItsOwnKeepsEverythingBesideTheProgram) {
  const fs::path program = root_ / "game";
  fs::create_directories(program);
  const TDataFolders folders = FindDataFolders(program.string());
  EXPECT_FALSE(folders.Installed);
  EXPECT_EQ(folders.DataDir, program.string());
  EXPECT_EQ(folders.MusicPlaces, std::vector<std::string>{"muruka2.mid"});
  EXPECT_TRUE(fs::is_empty(home_)) << "nothing is made in the player's home";
}

TEST_F(DataFoldersOnDisk, AnInstalledTreeMakesThePlayersDataFolderPrivate) {
  const fs::path program = MakeInstalledTree();
  const TDataFolders folders = FindDataFolders(program.string());
  EXPECT_TRUE(folders.Installed);
  const fs::path data = home_ / ".local" / "share" / "muruka2";
  EXPECT_EQ(folders.DataDir, data.string());
  EXPECT_TRUE(fs::is_directory(data / "user"));
  // home_ starts empty, so .local and share are both made by the call; owner_all is mode 0700.
  const auto shareMode = fs::status(home_ / ".local" / "share").permissions();
  EXPECT_EQ(shareMode & fs::perms::all, fs::perms::owner_all) << "a fresh ~/.local/share is the player's alone";
  // Fatal, since the next lines index both places.
  ASSERT_EQ(folders.MusicPlaces.size(), 2u);
  EXPECT_EQ(folders.MusicPlaces[0], "muruka2.mid");
  // Compared by content, so the path may be spelled in another way than MakeInstalledTree does.
  EXPECT_EQ(ReadAll(folders.MusicPlaces[1]), MidiBytes);
  // Nothing beside the program.
  EXPECT_TRUE(fs::is_empty(program));
}

TEST_F(DataFoldersOnDisk, AnExistingDataFolderIsUsedAsItIs) {
  const fs::path program = MakeInstalledTree();
  const fs::path xdg = root_ / "xdg";
  fs::create_directories(xdg / "muruka2" / "user");
  // Mode 0750 differs from the 0700 of a folder made afresh, so a reset would show.
  fs::permissions(xdg, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  WriteAll(xdg / "muruka2" / "user" / "mine.zbo", std::string(216, '1'));
  ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  const TDataFolders folders = FindDataFolders(program.string());
  EXPECT_EQ(folders.DataDir, (xdg / "muruka2").string());
  EXPECT_EQ(ReadAll(xdg / "muruka2" / "user" / "mine.zbo"), std::string(216, '1'));
  EXPECT_EQ(fs::status(xdg).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec)
      << "a folder the player made keeps its mode";
  EXPECT_TRUE(fs::is_empty(home_));
}

// The obstacle is a plain file because it stops root as well, which missing permissions would not.
// The chosen path is still reported, though it cannot be made.
TEST_F(DataFoldersOnDisk, AnUnmakeableDataFolderDoesNotStopStartUp) {
  const fs::path program = MakeInstalledTree();
  // A file where the data folder's parent should be.
  WriteAll(root_ / "blocked", "x");
  ::setenv("XDG_DATA_HOME", (root_ / "blocked").c_str(), 1);
  TDataFolders folders;
  ASSERT_NO_THROW(folders = FindDataFolders(program.string()));
  EXPECT_EQ(folders.DataDir, (root_ / "blocked" / "muruka2").string());
}

// The music: the start folder first, then the installed copy.
class MusicPlaces : public HeadlessGameFixture {
 protected:
  // Without bytes no file is made, yet the path is returned, so a missing place can be listed.
  std::string Place(const std::string& name, const std::optional<std::string>& bytes) {
    const std::string path = dir_ + "/" + name;
    if (bytes) WriteAll(path, *bytes);
    return path;
  }
};

TEST_F(MusicPlaces, TheFirstPlaceThatOpensIsUsed) {
  struct TCase {
    const char* Name;
    std::optional<std::string> First, Second;
    int Used;  // 0 or 1
  };
  const TCase cases[] = {
      {"start folder has it", MidiBytes, MidiBytes, 0},
      {"start folder lacks it", std::nullopt, MidiBytes, 1},
      {"start folder's copy is damaged", std::string("RIFF not a tune"), MidiBytes, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Cleared for each case, or the second would still find the first one's start copy.
    fs::remove_all(dir_ + "/start");
    fs::remove_all(dir_ + "/share");
    fs::create_directories(dir_ + "/start");
    fs::create_directories(dir_ + "/share");
    const std::vector<std::string> places = {Place("start/muruka2.mid", c.First), Place("share/muruka2.mid", c.Second)};
    TMediaPlayer player(*backend_);
    ASSERT_NO_THROW(OpenMusicFrom(player, places));
    // The name the player reports and the path the backend received are checked apart, as a failed
    // first try must be left in neither.
    EXPECT_EQ(player.FileName, places[c.Used]);
    EXPECT_EQ(backend_->MusicPath, places[c.Used]);
  }
}

TEST_F(MusicPlaces, WhenNoneOpensTheMessageNamesEveryPlace) {
  // The first is absent and the second is too short for a MIDI header, so two different reasons
  // must appear in one message.
  const std::vector<std::string> places = {Place("muruka2.mid", std::nullopt),
                                           Place("share-muruka2.mid", std::string("MTh"))};
  TMediaPlayer player(*backend_);
  try {
    OpenMusicFrom(player, places);
    ADD_FAILURE() << "opened without a music file";
  } catch (const EMCIDeviceError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(places[0] + " が見つかりません"), std::string::npos) << message;
    EXPECT_NE(message.find(places[1] + " は MIDI ファイルではありません"), std::string::npos) << message;
  }
  // One place: its own message, unchanged.
  try {
    OpenMusicFrom(player, {places[0]});
    ADD_FAILURE() << "opened without a music file";
  } catch (const EMCIDeviceError& e) {
    // Equality, not find: a single place must add nothing around its message.
    EXPECT_EQ(std::string(e.what()), places[0] + " が見つかりません");
  }
}

TEST_F(MusicPlaces, AnInstalledGameStartsWithTheInstalledMusicAndKeepsProgressInItsDataFolder) {
  // Started from a folder without the music; the data folder is elsewhere.
  const std::string data = dir_ + "/data";
  fs::create_directories(data + "/user");
  fs::create_directories(dir_ + "/share");
  const std::string installed = Place("share/muruka2.mid", MidiBytes);
  // Built directly, as StartForm would pass dir_ as the data folder. The installed path is
  // absolute, so it stays valid when the form changes the working directory; "muruka2.mid" is
  // relative and absent.
  form_ = std::make_unique<TForm1>(*app_, data, 1, std::vector<std::string>{"muruka2.mid", installed});
  EXPECT_EQ(backend_->MusicPath, installed);
  EXPECT_EQ(fs::current_path(), fs::path(data)) << "the data folder is the working directory";
  form_->DXDraw1.Initialize();
  State().StageReached = 7;
  form_->DoDestroy();
  EXPECT_EQ(ReadAll(data + "/pass.dat"), FormatProgress(7));
  // dir_ was the folder the game was started from, so progress kept by the start folder would show
  // up here.
  EXPECT_FALSE(fs::exists(dir_ + "/pass.dat"));
}

}  // namespace
