/*
 * Tests the code that reads, checks, names and saves stage files, first as plain functions over
 * byte strings and then against real files. The string tests run tables whose rows carry their own
 * description for the failure message. The file tests work inside dir_ and look at the folder's
 * names and bytes after a save, so a stray temporary file shows up as well as wrong content.
 * Refused reads and failed saves are expected as EInOutError, and where the message is checked it
 * must contain the path concerned.
 */
#include "editor/stage_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "platform/errors.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_faults.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

struct LineCase {
  const char* what;
  std::string bytes;
  std::string line;
};

TEST(ReadFirstLine, StopsAtCarriageReturnByte26OrEnd) {
  // Rows with a NUL pass an explicit length, because a plain literal would end at the NUL. The
  // byte 26 row splits its literal since a hex escape would otherwise swallow the digits after it.
  const LineCase cases[] = {
      {"empty file", "", ""},
      {"no line end", "0123", "0123"},
      {"CR LF ends the line", "012\r\n345", "012"},
      {"lone CR ends the line", "012\r345", "012"},
      {"byte 26 ends the line", std::string("01\x1A" "23", 5), "01"},
      {"lone LF is an ordinary character", "01\n23", "01\n23"},
      {"LF before CR stays in the line", "01\n2\r3", "01\n2"},
      {"CR first gives an empty line", "\r\n0123", ""},
      {"NUL is an ordinary character", std::string("0\0" "1\r", 4), std::string("0\0" "1", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadFirstLine(c.bytes), c.line) << c.what;
}

struct NameCase {
  const char* what;
  std::string path;
  std::string name;
};

TEST(StageNameFromPath, DropsFolderAndExtensionAndKeepsNineShiftJisBytes) {
  const NameCase cases[] = {
      {"seven characters", "/home/p/user/abcdefg.zbo", "abcdefg"},
      {"fifteen characters cut to nine", "/u/abcdefghijklmno.zbo", "abcdefghi"},
      {"exactly nine", "abcdefghi.zbo", "abcdefghi"},
      {"no folder", "stage1.zbo", "stage1"},
      {"no extension", "/u/plain", "plain"},
      {"only the last dot starts the extension", "/u/a.b.zbo", "a.b"},
      {"dot in a folder is not an extension", "/u/v1.2/name", "name"},
      {"name that begins with its only dot", "/u/.zbo", ""},
      {"backslash separates folders", "C:\\games\\user\\bs.zbo", "bs"},
      {"colon separates the drive", "C:drive.zbo", "drive"},
      // Full-width characters count two bytes each: four fit, the fifth would split.
      {"Japanese cut whole", "/u/ステージです作品.zbo", "ステージ"},
      {"Japanese that fits", "/u/むるか.zbo", "むるか"},
      // 8 ASCII + one double-byte character: the character is dropped whole.
      {"no split after odd bytes", "/u/abcdefghあ.zbo", "abcdefgh"},
      {"mixed fits exactly", "/u/aあいうえ.zbo", "aあいうえ"},
      // Half-width katakana count one byte each.
      {"half-width katakana count one", "/u/ﾑﾙｶﾃﾞｰﾀｰﾌｧｲﾙ.zbo", "ﾑﾙｶﾃﾞｰﾀｰﾌ"},
      {"invalid byte becomes ?", "/u/a\xFF" "b.zbo", "a?b"},
      {"truncated sequence becomes ?", "/u/x\xE3\x81.zbo", "x??"},
  };
  for (const auto& c : cases) EXPECT_EQ(StageNameFromPath(c.path), c.name) << c.what;
}

TEST(IsValidStageLine, AcceptsOnly216Digits) {
  const std::string zeros(size_t(StageLength), '0');
  std::string eightsAndNines = zeros;
  eightsAndNines[0] = '8';
  eightsAndNines[215] = '9';
  // Each bad line differs from the zeros in a single byte. The line feed sits in the first cell
  // and the space in the last, 215, so a check that skipped either end would let one through.
  std::string letter = zeros;
  letter[100] = 'a';
  std::string space = zeros;
  space[215] = ' ';
  std::string lineFeed = zeros;
  lineFeed[0] = '\n';
  std::string colon = zeros;  // the byte after '9'
  colon[5] = ':';
  std::string slash = zeros;  // the byte before '0'
  slash[5] = '/';
  // Assigned by index, so the string keeps its 216 bytes with the NUL inside; a check that treated
  // it as a C string would see only seven.
  std::string nul = zeros;
  nul[7] = '\0';

  EXPECT_TRUE(IsValidStageLine(zeros));
  EXPECT_TRUE(IsValidStageLine(eightsAndNines)) << "8 and 9 are kept";
  EXPECT_TRUE(IsValidStageLine(std::string(size_t(StageLength), '7')));
  EXPECT_FALSE(IsValidStageLine(std::string(215, '0')));
  EXPECT_FALSE(IsValidStageLine(std::string(217, '0')));
  EXPECT_FALSE(IsValidStageLine(""));
  for (const auto* bad : {&letter, &space, &lineFeed, &colon, &slash, &nul})
    EXPECT_FALSE(IsValidStageLine(*bad)) << "non-digit at some cell";
}

// A fresh folder per test, left and removed afterwards.
class StageFileDir : public TempFolderTest {
 protected:
  void TearDown() override {
    std::error_code ec;
    // EnterUserFolder moves the whole process, so the folder is left before the base class cleans
    // up; otherwise later tests would start in a directory that is gone. The error_code form keeps
    // a failed change from throwing here.
    fs::current_path("/", ec);
    TempFolderTest::TearDown();
  }
};

TEST_F(StageFileDir, SaveWritesExactBytesAndReplacesAnExistingFile) {
  const std::string path = (dir_ / "mine.zbo").string();
  const std::string first(size_t(StageLength), '0');
  WriteStageFile(path, first);
  EXPECT_EQ(ReadAll(path), first) << "216 bytes, no line end";

  // The same length as the first content, so only the bytes themselves can show that the file was
  // replaced.
  std::string second = first;
  second[3] = '7';
  second[200] = '9';
  WriteStageFile(path, second);
  EXPECT_EQ(ReadAll(path), second);
  EXPECT_EQ(FolderNames(dir_), std::vector<std::string>{"mine.zbo"}) << "no temporary file left behind";
}

TEST_F(StageFileDir, FailedSaveKeepsTheExistingFileWhole) {
  const std::string path = (dir_ / "keep.zbo").string();
  // 215 threes and a closing 4, so a file cut short or partly overwritten with zeros cannot
  // compare equal.
  const std::string old = std::string(size_t(StageLength - 1), '3') + "4";
  WriteAll(path, old);
  {
    // The disk takes no more bytes: the write cannot go through.
    TFileSizeCap cap(0);
    // The cap object is destroyed at the end of this block, before the file is read back and the
    // folder listed.
    EXPECT_THROW(WriteStageFile(path, std::string(size_t(StageLength), '0')), EInOutError);
  }
  EXPECT_EQ(ReadAll(path), old);
  EXPECT_EQ(FolderNames(dir_), std::vector<std::string>{"keep.zbo"});
}

TEST_F(StageFileDir, FailedRenameRemovesTheTemporaryFile) {
  // The target is a non-empty folder: the temporary file is written but
  // cannot take its place.
  const fs::path target = dir_ / "folder.zbo";
  fs::create_directory(target);
  // Read again at the end to show that the folder was neither replaced nor emptied.
  WriteAll(target / "inside", "x");
  try {
    WriteStageFile(target.string(), std::string(size_t(StageLength), '0'));
    FAIL() << "saving over a folder must fail";
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
  }
  EXPECT_EQ(FolderNames(dir_), std::vector<std::string>{"folder.zbo"});
  EXPECT_EQ(ReadAll(target / "inside"), "x");
}

TEST_F(StageFileDir, SaveNeverWritesThroughALinkOrFilePlantedBesideIt) {
  // Under the name a fixed temporary file once had: a link and a hard link
  // to another file. Neither is followed nor written.
  const std::string path = (dir_ / "s.zbo").string();
  const fs::path victim = dir_ / "victim";
  WriteAll(victim, "precious");
  fs::create_symlink(victim, path + ".tmp");
  // A hard link shares its content with victim, so writing to this name in place would change
  // victim although there is no symbolic link to detect.
  fs::create_hard_link(victim, dir_ / "t.zbo.tmp");
  WriteStageFile(path, std::string(size_t(StageLength), '0'));
  WriteStageFile((dir_ / "t.zbo").string(), std::string(size_t(StageLength), '1'));
  EXPECT_EQ(ReadAll(victim), "precious");
  EXPECT_EQ(ReadAll(path), std::string(size_t(StageLength), '0'));
  EXPECT_EQ(ReadAll(dir_ / "t.zbo"), std::string(size_t(StageLength), '1'));
  // Still a link, so the save did not replace or remove the entry that already had this name.
  EXPECT_TRUE(fs::is_symlink(path + ".tmp"));
}

TEST_F(StageFileDir, SaveIntoAMissingFolderFails) {
  EXPECT_THROW(WriteStageFile((dir_ / "nope" / "a.zbo").string(), "0"), EInOutError);
}

TEST_F(StageFileDir, ANameOfTheLongestLegalLengthSaves) {
  // 250 and 251 letters plus ".zbo": 254 and 255 bytes, the most a name
  // may have.
  for (size_t letters : {250, 251}) {
    // A temporary name made by adding ".tmp" to these would need 258 or 259 bytes and could not be
    // created, so the temporary name must not grow with the target's.
    const std::string path = (dir_ / (std::string(letters, 's') + ".zbo")).string();
    WriteStageFile(path, std::string(size_t(StageLength), '2'));
    EXPECT_EQ(ReadStageLine(path), std::string(size_t(StageLength), '2'));
  }
}

TEST_F(StageFileDir, ReadStageLineReadsTheFirstLineOfRegularFilesOnly) {
  struct TCase {
    const char* What;
    // Gets a path where nothing exists yet and puts the thing to be read there; the missing file
    // case leaves it empty.
    std::function<void(const fs::path&)> Make;
    std::string Line;  // what is read when it succeeds
    bool Refused;
  };
  const std::string digits(size_t(StageLength), '1');
  // Descriptor held by the silent FIFO case, or -1 when there is none. The lambda sets it by
  // reference and the loop closes it.
  int writer = -1;
  const TCase cases[] = {
      {"a stage file", [&](const fs::path& p) { WriteAll(p, digits); }, digits, false},
      {"CR LF and more lines after", [&](const fs::path& p) { WriteAll(p, digits + "\r\nnext\r\n"); }, digits, false},
      {"a 217-character line", [&](const fs::path& p) { WriteAll(p, digits + "1"); }, digits + "1", false},
      {"a line far longer is read no further than 217 bytes",
       [&](const fs::path& p) { WriteAll(p, std::string(100000, '1')); }, digits + "1", false},
      {"a sparse file of a terabyte",
       [](const fs::path& p) {
         WriteAll(p, "");
         std::error_code ec;
         // Growing an empty file leaves a hole that reads as NUL bytes and takes almost no disk
         // space. Where 2^40 bytes are refused, 2^30 serve as well: either way the read must stop
         // after 217 NULs, which do not end a line.
         fs::resize_file(p, uintmax_t(1) << 40, ec);
         if (ec) fs::resize_file(p, uintmax_t(1) << 30);
       },
       std::string(size_t(StageLength) + 1, '\0'), false},
      {"an empty file", [](const fs::path& p) { WriteAll(p, ""); }, "", false},
      {"a missing file", [](const fs::path&) {}, "", true},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "", true},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "", true},
      {"a FIFO whose writer never writes",
       [&](const fs::path& p) {
         ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
         // On Linux, opening a FIFO for both reading and writing succeeds at once without a peer.
         // While this descriptor is open a reader gets no end of file, so a plain blocking read
         // would wait for ever.
         writer = ::open(p.c_str(), O_RDWR | O_NONBLOCK);
       },
       "", true},
      {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "", true},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // A new name for each case, so nothing left by one can be taken for the next one's file.
    const fs::path path = dir_ / ("case" + std::to_string(n++) + ".zbo");
    c.Make(path);
    // Declared after Make, so it spans the read and not the preparation.
    THangGuard guard(60);
    try {
      // A read that returns must match Line and belong to a case not marked Refused; one that
      // throws must be marked Refused and name the path.
      EXPECT_EQ(ReadStageLine(path.string()), c.Line);
      EXPECT_FALSE(c.Refused) << "read";
    } catch (const EInOutError& e) {
      EXPECT_TRUE(c.Refused) << e.what();
      EXPECT_NE(std::string(e.what()).find("ステージファイルを開けません: " + path.string()), std::string::npos)
          << e.what();
    }
    // Held until the read is over, since closing it earlier would give the reader an end of file.
    // The reset to -1 keeps later rounds from closing a number that may be in use again.
    if (writer >= 0) ::close(writer), writer = -1;
  }
}

TEST_F(StageFileDir, EnterUserFolderChangesDirectoryOrNamesTheMissingFolder) {
  try {
    // Takes the parent folder and looks for "user" inside it, which does not exist yet.
    EnterUserFolder(dir_.string());
    FAIL() << "a missing user folder must be reported";
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find(dir_.string() + "/user"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(dir_ / "user")) << "the folder is not created";

  fs::create_directory(dir_ / "user");
  EnterUserFolder(dir_.string());
  // current_path gives a resolved path, so the expected one is resolved too; a temporary folder
  // reached through a link would otherwise differ.
  EXPECT_EQ(fs::current_path(), fs::canonical(dir_ / "user"));

  // A file named "user" is not a folder.
  fs::current_path("/");
  // The process has just moved to /, so this does not remove its own working directory, and the
  // last check has a known place to compare with.
  fs::remove(dir_ / "user");
  WriteAll(dir_ / "user", "");
  EXPECT_THROW(EnterUserFolder(dir_.string()), EInOutError);
  EXPECT_EQ(fs::current_path(), fs::path("/")) << "a failed change stays where it was";
}

}  // namespace
