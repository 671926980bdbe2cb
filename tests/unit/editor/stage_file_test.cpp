#include "editor/stage_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/errors.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

struct LineCase {
  const char* what;
  std::string bytes;
  std::string line;
};

TEST(ReadFirstLine, StopsAtCarriageReturnByte26OrEnd) {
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
  const std::string zeros(kStageLength, '0');
  std::string eightsAndNines = zeros;
  eightsAndNines[0] = '8';
  eightsAndNines[215] = '9';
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
  std::string nul = zeros;
  nul[7] = '\0';

  EXPECT_TRUE(IsValidStageLine(zeros));
  EXPECT_TRUE(IsValidStageLine(eightsAndNines)) << "8 and 9 are kept";
  EXPECT_TRUE(IsValidStageLine(std::string(kStageLength, '7')));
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
    fs::current_path("/", ec);
    TempFolderTest::TearDown();
  }
};

TEST_F(StageFileDir, SaveWritesExactBytesAndReplacesAnExistingFile) {
  const std::string path = (dir_ / "mine.zbo").string();
  const std::string first(kStageLength, '0');
  WriteStageFileAtomically(path, first);
  EXPECT_EQ(ReadAll(path), first) << "216 bytes, no line end";

  std::string second = first;
  second[3] = '7';
  second[200] = '9';
  WriteStageFileAtomically(path, second);
  EXPECT_EQ(ReadAll(path), second);
  EXPECT_FALSE(fs::exists(TempPathFor(path))) << "no temporary file left behind";
}

TEST_F(StageFileDir, FailedSaveKeepsTheExistingFileWhole) {
  const std::string path = (dir_ / "keep.zbo").string();
  const std::string old = std::string(kStageLength - 1, '3') + "4";
  WriteAll(path, old);
  // A folder under the temporary name: the write cannot even start.
  fs::create_directory(TempPathFor(path));
  EXPECT_THROW(WriteStageFileAtomically(path, std::string(kStageLength, '0')), EInOutError);
  EXPECT_EQ(ReadAll(path), old);
  EXPECT_TRUE(fs::is_directory(TempPathFor(path))) << "a folder that is not ours is not removed";
}

TEST_F(StageFileDir, FailedRenameRemovesTheTemporaryFile) {
  // The target is a non-empty folder: the temporary file is written but
  // cannot take its place.
  const fs::path target = dir_ / "folder.zbo";
  fs::create_directory(target);
  WriteAll(target / "inside", "x");
  try {
    WriteStageFileAtomically(target.string(), std::string(kStageLength, '0'));
    FAIL() << "saving over a folder must fail";
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(TempPathFor(target.string())));
  EXPECT_EQ(ReadAll(target / "inside"), "x");
}

TEST_F(StageFileDir, SaveRefusesALinkUnderTheTemporaryName) {
  const std::string path = (dir_ / "s.zbo").string();
  const fs::path victim = dir_ / "victim";
  WriteAll(victim, "precious");
  fs::create_symlink(victim, TempPathFor(path));
  EXPECT_THROW(WriteStageFileAtomically(path, std::string(kStageLength, '0')), EInOutError);
  EXPECT_EQ(ReadAll(victim), "precious");
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(StageFileDir, SaveIntoAMissingFolderFails) {
  EXPECT_THROW(WriteStageFileAtomically((dir_ / "nope" / "a.zbo").string(), "0"), EInOutError);
}

TEST_F(StageFileDir, ReadWholeFileReadsBinaryAndReportsMissingFiles) {
  const std::string bytes = std::string(kStageLength, '1') + "\r\n" + std::string("\x1A\0z", 3);
  WriteAll(dir_ / "a.zbo", bytes);
  EXPECT_EQ(ReadWholeFile((dir_ / "a.zbo").string()), bytes);
  WriteAll(dir_ / "empty.zbo", "");
  EXPECT_EQ(ReadWholeFile((dir_ / "empty.zbo").string()), "");

  const std::string missing = (dir_ / "missing.zbo").string();
  try {
    ReadWholeFile(missing);
    FAIL() << "a missing file must be reported";
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  EXPECT_THROW(ReadWholeFile(dir_.string()), EInOutError) << "a folder cannot be read";
}

TEST_F(StageFileDir, EnterUserFolderChangesDirectoryOrNamesTheMissingFolder) {
  try {
    EnterUserFolder(dir_.string());
    FAIL() << "a missing user folder must be reported";
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find(dir_.string() + "/user"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(dir_ / "user")) << "the folder is not created";

  fs::create_directory(dir_ / "user");
  EnterUserFolder(dir_.string());
  EXPECT_EQ(fs::current_path(), fs::canonical(dir_ / "user"));

  // A file named "user" is not a folder.
  fs::current_path("/");
  fs::remove(dir_ / "user");
  WriteAll(dir_ / "user", "");
  EXPECT_THROW(EnterUserFolder(dir_.string()), EInOutError);
  EXPECT_EQ(fs::current_path(), fs::path("/")) << "a failed change stays where it was";
}

}  // namespace
