// Files that cannot be written: the progress record and stage files fail
// with a clear error and leave what was there whole.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/progress.h"
#include "editor/stage_file.h"
#include "platform/errors.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_faults.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class FileFaults : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    folder_ = dir_.string();
  }
  void TearDown() override {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    TempFolderTest::TearDown();
  }

  // Makes folder_ a tiny memory file system and fills it to the last byte;
  // false when this machine does not allow the mount (not root, or a
  // container without the right).
  bool MountFullDisk() {
    if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) return false;
    mounted_ = true;
    return true;
  }
  void FillDisk(const std::string& name) {
    std::ofstream out(folder_ + "/" + name, std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), block.size())) {
    }
    out.clear();
    out.close();
    // The last partial block: one byte at a time until nothing fits.
    std::ofstream tail(folder_ + "/" + name + ".tail", std::ios::binary);
    while (tail.put('x') && tail.flush()) {
    }
  }

  std::string folder_;  // the test folder, as the text the code under test takes
  bool mounted_ = false;
};

TEST_F(FileFaults, ProgressRecordThatCannotBeWrittenKeepsTheOldOne) {
  // Each case stops the write at another step; root included, since no case
  // relies on permissions.
  struct TCase {
    const char* Name;
    std::string Path;  // the record to write
    std::function<void()> Break;
    bool Capped;  // no file may grow
    const char* Says;
  };
  const std::string record = folder_ + "/pass.dat";
  const TCase cases[] = {
      {"the disk takes no more bytes", record, [] {}, true, "write: File too large"},
      {"a folder where the record goes", folder_ + "/box/pass.dat",
       [&] { fs::create_directories(folder_ + "/box/pass.dat/inside"); }, false, "rename: Is a directory"},
      {"the program folder is gone", folder_ + "/gone/pass.dat", [] {}, false, "create: No such file or directory"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteAll(record, FormatProgress(17));
    c.Break();
    const auto before = FolderNames(folder_);
    try {
      std::optional<TFileSizeCap> cap;
      if (c.Capped) cap.emplace(0);
      WriteProgressFile(c.Path, 23);
      ADD_FAILURE() << "the write reported success";
    } catch (const EInOutError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("進行状況を保存できません: " + c.Path), std::string::npos) << message;
      EXPECT_NE(message.find(c.Says), std::string::npos) << message;
    }
    EXPECT_EQ(ReadAll(record), FormatProgress(17));
    EXPECT_EQ(ReadProgressFile(record), 17);
    EXPECT_EQ(FolderNames(folder_), before) << "a temporary file was left behind";
  }
}

TEST_F(FileFaults, FullDiskKeepsProgressAndStageFilesWhole) {
  if (!MountFullDisk())
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root with mount rights) to fill a disk";
  const std::string record = folder_ + "/pass.dat";
  const std::string stage = folder_ + "/mine.zbo";
  const std::string oldStage(216, '1');
  WriteAll(record, FormatProgress(9));
  WriteAll(stage, oldStage);
  FillDisk("filler");

  EXPECT_THROW(WriteProgressFile(record, 40), EInOutError);
  EXPECT_EQ(ReadProgressFile(record), 9);
  EXPECT_EQ(ReadAll(record), FormatProgress(9));

  try {
    WriteStageFile(stage, std::string(216, '7'));
    ADD_FAILURE() << "the stage file was reported saved on a full disk";
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find(stage), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadAll(stage), oldStage);
  // Nothing half-written is left beside them.
  EXPECT_EQ(FolderNames(folder_), (std::vector<std::string>{"filler", "filler.tail", "mine.zbo", "pass.dat"}));

  // Once there is room again both writes go through.
  fs::remove(folder_ + "/filler");
  ASSERT_NO_THROW(WriteProgressFile(record, 40));
  EXPECT_EQ(ReadProgressFile(record), 40);
  ASSERT_NO_THROW(WriteStageFile(stage, std::string(216, '7')));
  EXPECT_EQ(ReadAll(stage), std::string(216, '7'));
}

TEST_F(FileFaults, MissingUserFolderIsReportedAndNotMade) {
  struct TCase {
    const char* Name;
    std::function<void()> Prepare;
  };
  const TCase cases[] = {
      {"no user folder", [] {}},
      {"a file named user", [&] { WriteAll(folder_ + "/user", "not a folder"); }},
  };
  const fs::path before = fs::current_path();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Prepare();
    try {
      EnterUserFolder(folder_);
      ADD_FAILURE() << "entered a user folder that is not there";
    } catch (const EInOutError& e) {
      EXPECT_NE(std::string(e.what()).find(folder_ + "/user"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::is_directory(folder_ + "/user"));
    EXPECT_EQ(fs::current_path(), before);
  }
}

}  // namespace
