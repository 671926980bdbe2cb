/*
 * Checks the saved stage number from its text form up to the file on disk. The first tests work on
 * strings: a stage is formatted, parsed back, and then damaged in several ways to see which
 * records still count. The fixture tests do the same through real files in a folder of their own,
 * where an unusable record must read as stage 1 and a failed write must throw and leave the
 * earlier record untouched.
 */
#include "app/progress.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_state.h"
#include "platform/errors.h"
#include "tests/support/file_bytes.h"

namespace fs = std::filesystem;

namespace {

std::string Record(int32_t stage) { return FormatProgress(stage); }

class ProgressFile : public ::testing::Test {
 protected:
  // The process number and the test name together keep tests that run at the same time out of each
  // other's folder.
  fs::path dir = fs::temp_directory_path() / ("muruka-progress-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path file = dir / "pass.dat";
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  // The stream is a temporary, so it is closed at the end of the statement and the bytes can be
  // read back straight away.
  void Write(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
};

}  // namespace

TEST(Progress, RecordIsTwoDecimalLinesWithCrLf) {
  std::string text = Record(7);
  EXPECT_EQ(text, std::to_string(EncodeProgress(7)) + "\r\n" + std::to_string(ProgressCheck(7)) + "\r\n");
  EXPECT_NE(EncodeProgress(7), 7) << "the stage must not stand in the clear";
}

TEST(Progress, EveryStageRoundTrips) {
  for (int32_t stage = 1; stage <= StageCount; ++stage) EXPECT_EQ(ParseProgress(Record(stage)), stage);
}

TEST(Progress, DamagedRecordsAreRefused) {
  const std::string e1 = std::to_string(EncodeProgress(12));
  const std::string c1 = std::to_string(ProgressCheck(12));
  // Each case changes one thing in the record of stage 12. An accepted case must still give 12, so
  // a raised first number, here by 5, may not shift the stage.
  struct Case {
    const char* what;
    std::string bytes;
    bool accepted;
  } cases[] = {
      {"empty", "", false},
      {"one number", e1 + "\r\n", false},
      {"check of another stage", e1 + "\r\n" + std::to_string(ProgressCheck(13)) + "\r\n", false},
      {"letter appended", e1 + "x\r\n" + c1 + "\r\n", false},
      {"not a number", "abc\r\n" + c1 + "\r\n", false},
      {"number too large", "99999999999999\r\n" + c1 + "\r\n", false},
      {"text after a blank ignored", e1 + " junk\r\n" + c1 + " more\r\n", true},
      {"blank lines before a number", "\r\n\r\n  " + e1 + "\r\n\n" + c1, true},
      {"lone LF line ends", e1 + "\n" + c1 + "\n", true},
      {"larger by less than the multiplier", std::to_string(EncodeProgress(12) + 5) + "\r\n" + c1 + "\r\n", true},
  };
  for (const auto& c : cases) {
    auto stage = ParseProgress(c.bytes);
    EXPECT_EQ(stage.has_value(), c.accepted) << c.what;
    // The optional is tested again because a failed expectation above does not stop the loop, and
    // an empty one must not be dereferenced.
    if (c.accepted && stage) {
      EXPECT_EQ(*stage, 12) << c.what;
    }
  }
}

TEST_F(ProgressFile, MissingFileGivesStageOne) { EXPECT_EQ(ReadProgressFile(file.string()), 1); }

TEST_F(ProgressFile, ValidRecordOutsideTheStagesGivesStageOne) {
  // These records carry the check that belongs to their number, so it is their range that must
  // turn them down. StageCount itself, tried afterwards, is the highest stage accepted.
  for (int32_t stage : {0, -3, StageCount + 1, 1000}) {
    Write(Record(stage));
    EXPECT_EQ(ReadProgressFile(file.string()), 1) << stage;
  }
  Write(Record(StageCount));
  EXPECT_EQ(ReadProgressFile(file.string()), StageCount);
}

TEST_F(ProgressFile, WriteReplacesTheRecordWhole) {
  Write(Record(3));
  WriteProgressFile(file.string(), 9);
  EXPECT_EQ(ReadAll(file), Record(9));
  // A leftover temporary file would mean the new record was copied, not moved, into place.
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(ProgressFile, FailedWriteKeepsTheOldRecordAndReports) {
  Write(Record(4));
  // The temporary file cannot be made (a folder stands in its place), which
  // fails as root too.
  fs::create_directory(file.string() + ".tmp");
  EXPECT_THROW(WriteProgressFile(file.string(), 30), EInOutError);
  EXPECT_EQ(ReadAll(file), Record(4));
}

TEST_F(ProgressFile, WriteIntoMissingFolderReports) {
  EXPECT_THROW(WriteProgressFile((dir / "gone" / "pass.dat").string(), 2), EInOutError);
}
