/*
 * Checks the text form of the stage records and the file that stores it. CheckLine ends a text
 * with a correct check line, which gives the expected output of FormatRecords and lets wrong
 * content reach ParseRecords with a valid checksum. Some supplies the sample that the tests
 * format, damage, write and read back. The RecordFile fixture adds a path in a temporary folder,
 * where ReadRecordFile and WriteRecordFile meet real files, a directory, a pipe and a capped file
 * size.
 */
#include "game/records.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/errors.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_faults.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// FNV-1a, written here again so the file's check is tested against an
// implementation of its own.
std::string CheckLine(const std::string& body) {
  // The hash relies on 32-bit unsigned multiplication wrapping round. Reading the body as unsigned
  // char keeps bytes above 127 from being sign-extended before the XOR.
  uint32_t h = 2166136261u;
  for (unsigned char c : body) h = (h ^ c) * 16777619u;
  // Eight hex digits and the terminating null; %08x pads with zeros, so the check line has a fixed
  // length.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", h);
  return body + "check " + hex + "\r\n";
}

// A sample with gaps between its stages, whose last entry has both the highest stage and the
// highest count that a record may hold.
TRecords Some() {
  TRecords r;
  r.Fewest[1] = 2;
  r.Fewest[17] = 9;
  r.Fewest[50] = MaxRecordPresses;
  r.AssistLine = true;
  return r;
}

// SetUp makes the path but no file, so a test starts with the file missing until it writes one.
class RecordFile : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    file = dir_ / "record.dat";
  }
  void TearDown() override {
    // With an error_code, permissions does not throw, so the base TearDown still runs if the
    // change fails.
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);  // a test may have made it read-only
    TempFolderTest::TearDown();
  }
  fs::path file;
};

}  // namespace

TEST(Records, RoundTripAndTheLinesTheyAreMadeOf) {
  TRecords none;
  TRecords all;
  // Each count equals its stage number, so a value stored under a neighbouring stage would break
  // the comparison.
  for (int stage = 1; stage <= StageCount; ++stage) all.Fewest[size_t(stage)] = stage;
  for (const TRecords& r : {none, Some(), all}) EXPECT_EQ(ParseRecords(FormatRecords(r)), r);
  // Stages without a record get no line: 1, 17 and 50 appear, in rising order.
  EXPECT_EQ(FormatRecords(Some()),
            CheckLine("muruka2 records 1\r\nassist 1\r\nstage 1 2\r\nstage 17 9\r\nstage 50 99999\r\n"));
}

TEST(Records, TheLanguageSwitchIsALineOfItsOwnOnlyOnceMade) {
  TRecords switched = Some();
  switched.Language = "en";
  EXPECT_EQ(ParseRecords(FormatRecords(switched)), switched);
  EXPECT_EQ(FormatRecords(switched),
            CheckLine("muruka2 records 1\r\nassist 1\r\nlanguage en\r\nstage 1 2\r\nstage 17 9\r\nstage 50 99999\r\n"));
  // Ours is kept when another game's records are merged in.
  TRecords theirs;
  theirs.Language = "ja";
  EXPECT_EQ(MergeRecords(switched, theirs).Language, "en");
}

TEST(Records, EveryChangedByteAndEveryCutIsRefused) {
  const std::string good = FormatRecords(Some());
  for (size_t i = 0; i < good.size(); ++i) {
    std::string bad = good;
    // Flipping one bit makes the byte differ in every case, and often still plausible: the count
    // '2' (0x32) becomes '6' (0x36), which is a valid digit that the check has to catch.
    bad[i] = char(bad[i] ^ 0x04);
    EXPECT_FALSE(ParseRecords(bad)) << "byte " << i;
    // The cuts run from the empty text at i = 0 to the text without its last byte.
    EXPECT_FALSE(ParseRecords(good.substr(0, i))) << "cut at " << i;
  }
  EXPECT_FALSE(ParseRecords(good + "x"));
}

// CheckLine gives each body a matching check, so the content rules alone decide. The first two
// cases show that the shared head is valid by itself, so a refused case fails through what it
// adds.
TEST(Records, LinesWithAGoodCheckButWrongContentAreRefused) {
  const std::string head = "muruka2 records 1\r\nassist 0\r\n";
  struct Case {
    const char* what;
    std::string body;
    bool accepted;
  } cases[] = {
      {"no records", head, true},
      {"one record", head + "stage 4 11\r\n", true},
      {"another header", "muruka2 records 2\r\nassist 0\r\n", false},
      {"assist switch 2", "muruka2 records 1\r\nassist 2\r\n", false},
      {"no assist line", "muruka2 records 1\r\nstage 4 11\r\n", false},
      {"stage 0", head + "stage 0 3\r\n", false},
      {"stage 51", head + "stage 51 3\r\n", false},
      {"no presses", head + "stage 4 0\r\n", false},
      {"too many presses", head + "stage 4 100000\r\n", false},
      {"leading zero", head + "stage 04 3\r\n", false},
      {"a sign", head + "stage 4 +3\r\n", false},
      {"stages out of order", head + "stage 5 3\r\nstage 4 3\r\n", false},
      {"a stage twice", head + "stage 4 3\r\nstage 4 2\r\n", false},
      {"LF alone", "muruka2 records 1\nassist 0\n", false},
      {"a blank line", head + "\r\n", false},
      {"a word", head + "stage four 3\r\n", false},
      {"the language switch", head + "language en\r\nstage 4 11\r\n", true},
      {"a country's language", head + "language pt_BR\r\n", true},
      {"no language", head + "language \r\n", false},
      {"a language that is no name", head + "language ../en\r\n", false},
      {"the language after the stages", head + "stage 4 11\r\nlanguage en\r\n", false},
      {"the language twice", head + "language en\r\nlanguage ja\r\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseRecords(CheckLine(c.body)).has_value(), c.accepted) << c.what;
}

TEST_F(RecordFile, MissingDamagedOrSpecialFilesReadAsNoRecords) {
  EXPECT_EQ(ReadRecordFile(file.string()), TRecords{});
  WriteAll(file, FormatRecords(Some()));
  EXPECT_EQ(ReadRecordFile(file.string()), Some());
  WriteAll(file, "1234\r\n5678\r\n");
  EXPECT_EQ(ReadRecordFile(file.string()), TRecords{});
  // Larger than a record file can be: not read, whatever its end says.
  WriteAll(file, std::string(5000, ' ') + FormatRecords(Some()));
  EXPECT_EQ(ReadRecordFile(file.string()), TRecords{});
  // The name has to be free before each step: create_directory does not replace a regular file,
  // and mkfifo fails on a path that exists.
  fs::remove(file);
  fs::create_directory(file);
  EXPECT_EQ(ReadRecordFile(file.string()), TRecords{});
  fs::remove(file);
  // A pipe nobody writes to would hold start-up forever if it were opened.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_EQ(ReadRecordFile(file.string()), TRecords{});
}

// Merging takes the lower count for each stage: stage 1 becomes 1 (2 against 1), stage 17 stays 9
// (9 against 12), and stage 30 is taken over with 8. The returned records and the file must both
// hold this result.
TEST_F(RecordFile, WritingKeepsABetterRecordFoundInTheFile) {
  TRecords theirs;
  theirs.Fewest[1] = 1;   // better than ours
  theirs.Fewest[17] = 12; // worse than ours
  theirs.Fewest[30] = 8;  // only theirs
  WriteAll(file, FormatRecords(theirs));
  TRecords ours = Some();
  ours.AssistLine = false;
  const TRecords written = WriteRecordFile(file.string(), ours);
  TRecords expected = ours;
  expected.Fewest[1] = 1;
  expected.Fewest[30] = 8;
  EXPECT_EQ(written, expected);
  EXPECT_EQ(ReadRecordFile(file.string()), expected);
}

TEST_F(RecordFile, AFailedWriteRaisesAndLeavesTheOldFileWhole) {
  WriteAll(file, FormatRecords(Some()));
  TRecords other;
  other.Fewest[3] = 4;
  try {
    // The header line alone has 19 bytes, so a cap of 16 stops the write partway. The cap is local
    // to the try block and is destroyed before the handler and the later checks run.
    TFileSizeCap fullDisk(16);
    WriteRecordFile(file.string(), other);
    FAIL() << "the write went through";
  } catch (const EInOutError& e) {
    EXPECT_EQ(std::string(e.what()), "記録を保存できません: " + file.string() + " (write: File too large)");
  }
  EXPECT_EQ(ReadAll(file), FormatRecords(Some()));
  // The folder must hold nothing but the old file, so a failed write may not leave a partial or
  // temporary file beside it.
  EXPECT_EQ(FolderNames(dir_), std::vector<std::string>{"record.dat"});
}
