// The presents log for measuring the real program from outside: one rising
// monotonic time a line with MURUKA_PRESENT_LOG set, nothing at all without.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/present_log.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class PresentLog : public TempFolderTest {
 protected:
  void TearDown() override {
    unsetenv("MURUKA_PRESENT_LOG");
    TempFolderTest::TearDown();
  }
};

TEST_F(PresentLog, EachPresentIsOneRisingTimeReadableAtOnce) {
  const fs::path file = dir_ / "presents.log";
  setenv("MURUKA_PRESENT_LOG", file.c_str(), 1);
  TPresentLog log;
  std::vector<long long> times;
  for (int i = 0; i < 3; ++i) {
    log.Presented();
    // Read while the log is still open: whoever watches for the first frame does.
    std::ifstream in(file);
    times.clear();
    for (long long t; in >> t;) times.push_back(t);
    ASSERT_EQ(times.size(), size_t(i + 1));
  }
  EXPECT_GT(times[0], 0);
  EXPECT_LE(times[0], times[1]);
  EXPECT_LE(times[1], times[2]);
}

TEST_F(PresentLog, UnsetWritesNothing) {
  unsetenv("MURUKA_PRESENT_LOG");
  const fs::path cwd = fs::current_path();
  fs::current_path(dir_);
  {
    TPresentLog log;
    log.Presented();
  }
  fs::current_path(cwd);
  EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
