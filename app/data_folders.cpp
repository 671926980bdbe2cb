/*
 * Turns what the machine reports into the folders the game uses. FindDataFolders gathers the
 * facts, hands them to ChooseDataFolders, which touches neither disk nor environment, and creates
 * folders only once the choice is made. OpenMusicFrom later works through the resulting
 * MusicPlaces in order. Filesystem failures go into an error_code instead of being thrown; only a
 * failed read of /proc/self/exe changes the course.
 */
#include "app/data_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "assets/catalogue.h"
#include "platform/errors.h"
#include "platform/media_player.h"
#include "platform/translation.h"

#ifndef MURUKA_DATA_FROM_BIN
#define MURUKA_DATA_FROM_BIN "../share/muruka2"
#endif

namespace fs = std::filesystem;

const char* const InstalledDataFromProgram = MURUKA_DATA_FROM_BIN;

namespace {

const char* const DataName = "muruka2";

std::string HomeFolder() {
  // An empty HOME counts as unset, so the account's entry is asked next.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir) return account->pw_dir;
  return {};
}

}  // namespace

TDataFolders ChooseDataFolders(const TFolderFacts& facts) {
  TDataFolders folders;
  folders.ProgramDir = facts.ProgramDir;
  folders.Installed = !facts.ProgramDirWritable || !facts.InstalledDataDir.empty();
  folders.MusicPlaces = {MusicFileName};
  // parent_path swaps the last folder for its sibling: "/usr/share/muruka2" gives
  // "/usr/share/locale".
  folders.LocaleDir = facts.InstalledDataDir.empty()
                          ? (fs::path(facts.ProgramDir) / "locale").string()
                          : (fs::path(facts.InstalledDataDir).parent_path() / "locale").string();
  if (!folders.Installed) {
    folders.DataDir = facts.ProgramDir;
    return folders;
  }
  if (!facts.InstalledDataDir.empty())
    folders.MusicPlaces.push_back((fs::path(facts.InstalledDataDir) / MusicFileName).string());
  // A relative $XDG_DATA_HOME is invalid and is ignored.
  fs::path base = facts.XdgDataHome;
  if (base.empty() || base.is_relative()) {
    if (facts.Home.empty()) throw EInOutError(_("ホームフォルダーが見つからないため、進行状況を保存できません"));
    base = fs::path(facts.Home) / ".local" / "share";
  }
  // With Home "/home/u" and no usable XDG value this gives "/home/u/.local/share/muruka2".
  folders.DataDir = (base / DataName).lexically_normal().string();
  return folders;
}

std::string ProgramFolderOf(const char* argv0) {
  std::error_code ec;
  auto exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
  return exe.parent_path().string();
}

std::string InstalledDataFolderOf(const std::string& programDir) {
  // Worked out on the text alone: "/usr/bin" with "../share/muruka2" becomes "/usr/share/muruka2".
  // An absolute MURUKA_DATA_FROM_BIN would replace programDir altogether.
  const fs::path data = (fs::path(programDir) / InstalledDataFromProgram).lexically_normal();
  std::error_code ec;
  return fs::is_regular_file(data / MusicFileName, ec) ? data.string() : std::string();
}

TDataFolders FindDataFolders(const std::string& programDir) {
  TFolderFacts facts;
  facts.ProgramDir = programDir;
  facts.ProgramDirWritable = ::access(programDir.c_str(), W_OK) == 0;
  facts.InstalledDataDir = InstalledDataFolderOf(programDir);
  if (const char* xdg = std::getenv("XDG_DATA_HOME")) facts.XdgDataHome = xdg;
  facts.Home = HomeFolder();
  TDataFolders folders = ChooseDataFolders(facts);
  if (folders.Installed) {
    // Private to the player, as a fresh ~/.local/share should be.
    std::error_code ec;
    const fs::path data = folders.DataDir;
    // Only a parent folder made here gets mode 0700; one that already exists keeps the permissions
    // its owner gave it.
    if (!fs::exists(data.parent_path(), ec)) {
      fs::create_directories(data.parent_path(), ec);
      fs::permissions(data.parent_path(), fs::perms::owner_all, ec);
    }
    fs::create_directories(data / "user", ec);
  }
  return folders;
}

void OpenMusicFrom(TMediaPlayer& player, const std::vector<std::string>& places) {
  std::string tried;
  for (const std::string& place : places) {
    player.FileName = place;
    try {
      player.Open();
      return;
    } catch (const EMCIDeviceError& e) {
      // Rethrowing keeps the player's own exception. With several places the messages are gathered
      // one to a line, and an empty list ends in an error with no text.
      if (places.size() == 1) throw;
      tried += tried.empty() ? "" : "\n";
      tried += e.what();
    }
  }
  throw EMCIDeviceError(tried);
}
