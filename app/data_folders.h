// Where the game's files live. Run from a folder of its own (the build's
// bin/, an unpacked folder) it keeps everything beside the program. Installed,
// that folder is not the player's: progress and stages go to the player's
// data folder, and the music is also looked for in the installed data.
#pragma once
#include <string>
#include <vector>

class TMediaPlayer;

struct TDataFolders {
  std::string ProgramDir;  // the folder of the program file
  // The program's folder is not writable, or it is the bin/ of an installed
  // tree (a writable prefix, or root at /usr/bin, must not fill bin/ either).
  bool Installed = false;
  // pass.dat, record.dat and user/; the working directory once the game is
  // up. The program's folder, or $XDG_DATA_HOME/muruka2 when installed.
  std::string DataDir;
  // Where "muruka2.mid" is opened, in order: the bare name (the folder the
  // game was started in), then, installed, the copy in the installed data.
  std::vector<std::string> MusicPlaces;
  // The message catalogues' locale folder: share/locale of an installed
  // tree, else locale/ beside the program (the build puts them there).
  std::string LocaleDir;
};

// What the machine says, gathered so the choice can be tested on its own.
struct TFolderFacts {
  std::string ProgramDir;
  bool ProgramDirWritable = true;
  std::string InstalledDataDir;  // share/muruka2 of an installed tree; empty when there is none
  std::string XdgDataHome;       // $XDG_DATA_HOME as set (used only when absolute)
  std::string Home;              // $HOME, else the account's home folder
};

// The folders for these facts. Pure. Throws EInOutError when the game is
// installed and there is no home folder to keep the player's files in.
TDataFolders ChooseDataFolders(const TFolderFacts& facts);

// The program's folder from /proc/self/exe (argv0 when that cannot be read).
std::string ProgramFolderOf(const char* argv0);

// The installed data folder as seen from the installed program's folder
// ("../share/muruka2" under the usual layout).
extern const char* const InstalledDataFromProgram;

// The installed tree's data folder beside programDir when it holds the
// music; empty otherwise.
std::string InstalledDataFolderOf(const std::string& programDir);

// The folders of the program in programDir on this machine. Installed, it
// creates the data folder and its user/ when they are missing; a failure there
// is not fatal: it shows when pass.dat or a stage is written.
TDataFolders FindDataFolders(const std::string& programDir);

// Opens the first of places that the player accepts. When none does, throws
// EMCIDeviceError naming every place tried (the one error when only one).
void OpenMusicFrom(TMediaPlayer& player, const std::vector<std::string>& places);
