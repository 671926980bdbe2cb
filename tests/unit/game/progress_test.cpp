/*
 * Checks how the reached stage is turned into a two-line record, read back, and kept on disk. The
 * first tests work on strings alone, where a damaged record yields no stage. The file tests each
 * use a folder of their own and pin two contracts: reading answers with a stage, falling back to 1
 * when the file is absent, unusable or out of range, while writing keeps the higher of the old and
 * new stage and throws EInOutError when it fails. Expected bytes come from the same formatting
 * function the game uses, so one test fixes that format separately.
 */
#include "game/progress.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "game/game_state.h"
#include "platform/errors.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_faults.h"

namespace fs = std::filesystem;

namespace {

std::string Record(int32_t stage) { return FormatProgress(stage); }

class ProgressFile : public ::testing::Test {
 protected:
  // The process id and the test's name keep tests running side by side out of each other's
  // folders. It is declared before the file path, which is built from it, as members are
  // initialised in that order.
  fs::path dir = fs::temp_directory_path() / ("muruka-progress-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path file = dir / "pass.dat";
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before the code under test opens it.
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
  // A matching pair for stage 12. Each row below changes one thing about it, so a refusal has a
  // single cause.
  const std::string e1 = std::to_string(EncodeProgress(12));
  const std::string c1 = std::to_string(ProgressCheck(12));
  // Each number must be a whole token that fits, with blanks around it allowed and the rest of its
  // line ignored. The last row shows that decoding drops a remainder: a value 5 too large still
  // gives 12, and its check still matches.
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
    if (c.accepted && stage) {
      EXPECT_EQ(*stage, 12) << c.what;
    }
  }
}

TEST_F(ProgressFile, MissingFileGivesStageOne) { EXPECT_EQ(ReadProgressFile(file.string()), 1); }

TEST_F(ProgressFile, ValidRecordOutsideTheStagesGivesStageOne) {
  // These records are well formed, with a check value that matches, so only the range test can
  // turn them down.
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
  EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"pass.dat"}) << "no temporary file left behind";
}

TEST_F(ProgressFile, FailedWriteKeepsTheOldRecordAndReports) {
  Write(Record(4));
  {
    // The disk takes no more bytes (root included).
    TFileSizeCap cap(0);
    // The cap lives only inside this block, so it is gone before the old record and the folder are
    // examined.
    EXPECT_THROW(WriteProgressFile(file.string(), 30), EInOutError);
  }
  EXPECT_EQ(ReadAll(file), Record(4));
  EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"pass.dat"});
}

// Writing does not create the folder; the caller must have done so.
TEST_F(ProgressFile, WriteIntoMissingFolderReports) {
  EXPECT_THROW(WriteProgressFile((dir / "gone" / "pass.dat").string(), 2), EInOutError);
}

TEST_F(ProgressFile, TheHigherOfThisRunsStageAndTheFilesOwnIsWritten) {
  // Another game in the same folder may have written since this one read
  // the record: progress only grows, so the higher stage stays.
  const struct {
    const char* what;
    std::string onDisk;
    int32_t thisRun;
    int32_t written;
  } cases[] = {
      {"another game got further", Record(30), 12, 30},
      {"this run got further", Record(5), 12, 12},
      {"the same stage", Record(12), 12, 12},
      {"the last stage on disk", Record(StageCount), 1, StageCount},
      {"a damaged record counts as stage 1", "junk\r\n", 7, 7},
      {"a record outside the stages counts as stage 1", Record(StageCount + 9), 3, 3},
  };
  // The file ends up with the larger of the two stages, an unusable record counting as 1: 30 on
  // disk against 12 stays 30, while junk against 7 becomes 7.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.onDisk);
    WriteProgressFile(file.string(), c.thisRun);
    EXPECT_EQ(ReadAll(file), Record(c.written));
  }
  // With no old record to compare against, the run's own stage is written.
  fs::remove(file);
  WriteProgressFile(file.string(), 6);
  EXPECT_EQ(ReadAll(file), Record(6)) << "no record yet";
}

TEST_F(ProgressFile, AnythingButARegularFileIsStageOneAtOnce) {
  struct TCase {
    const char* what;
    std::function<void()> make;
  };
  // Held open while the read runs, so the FIFO has a writer and a plain read would find neither
  // data nor an end of file.
  int writer = -1;
  const TCase cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
      {"a FIFO whose writer never writes",
       [&] {
         ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
         // Opening for both directions does not wait for another process on Linux, so the test
         // cannot block itself here.
         writer = ::open(file.c_str(), O_RDWR | O_NONBLOCK);
       }},
      {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", file); }},
      {"a folder", [&] { fs::create_directories(file / "inside"); }},
      {"a sparse file of a terabyte whose first page is blank",
       [&] {
         Write("");
         std::error_code ec;
         // Not every file system takes a file of 2^40 bytes, so 2^30 serves as the fallback.
         // Either is far too long to read through just to find a number.
         fs::resize_file(file, uintmax_t(1) << 40, ec);
         if (ec) fs::resize_file(file, uintmax_t(1) << 30);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The kinds replace each other at one path, and mkfifo and the link both fail if something is
    // still there.
    fs::remove_all(file);
    c.make();
    // A reader that waited on the FIFO or followed the device to its end would not return by
    // itself.
    THangGuard guard(60);
    EXPECT_EQ(ReadProgressFile(file.string()), 1);
    // Closed only after the read, then set back to -1 so that later rows do not close the same
    // descriptor again.
    if (writer >= 0) ::close(writer), writer = -1;
  }
}

TEST_F(ProgressFile, OnlyTheFirstPageCounts) {
  const std::string e1 = std::to_string(EncodeProgress(12));
  const std::string c1 = std::to_string(ProgressCheck(12));
  // Blank lines that push the check value to end exactly at the end of the
  // first 4096 bytes, followed by more of the file.
  auto padded = [&](const std::string& tail) {
    const std::string head = e1 + "\r\n";
    // The line feeds fill what the two numbers leave of 4096 bytes, so the check value's last
    // digit is the page's last byte and the tail begins just past it.
    return head + std::string(4096 - head.size() - c1.size(), '\n') + c1 + tail;
  };
  const struct {
    const char* what;
    std::string bytes;
    int32_t stage;
  } cases[] = {
      {"a record followed by a long tail", Record(12) + std::string(10000, 'x'), 12},
      {"a check value that ends with the page", padded("\r\n" + std::string(5000, ' ')), 12},
      // The whole token is c1 followed by a 7: a different number, which a
      // cut at the page's edge must not turn into c1.
      {"a check value cut by the page's edge", padded("7\r\n"), 1},
      {"numbers only after the first page", std::string(5000, '\n') + Record(12), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.bytes);
    EXPECT_EQ(ReadProgressFile(file.string()), c.stage);
  }
}
