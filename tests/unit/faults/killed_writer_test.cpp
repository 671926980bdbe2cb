// A process killed in the middle of writing "pass.dat" leaves either the old
// record or the new one, never a torn file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "app/progress.h"
#include "tests/support/file_bytes.h"

namespace fs = std::filesystem;

namespace {

TEST(KilledWriter, RecordIsOldOrNewAfterEveryKill) {
  char pattern[] = "/tmp/muruka-killed-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const std::string record = dir + "/pass.dat";
  WriteProgressFile(record, 1);

  std::mt19937 random(20261215);
  // Kills land from before the child's first write to deep in its loop.
  std::uniform_int_distribution<long> delayMicros(0, 3000);
  int seen[3] = {};  // how often each stage was found
  constexpr int kKills = 150;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Alternates the two records as fast as it can until killed.
      for (int stage = 2;; stage = stage == 2 ? 1 : 2) WriteProgressFile(record, stage);
    }
    const long micros = delayMicros(random);
    timespec pause{0, micros * 1000};
    nanosleep(&pause, nullptr);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";

    const std::string bytes = ReadAll(record);
    const bool whole = bytes == FormatProgress(1) || bytes == FormatProgress(2);
    ASSERT_TRUE(whole) << "after kill " << kill << " at " << micros << " us the record holds \"" << bytes << "\"";
    ++seen[ReadProgressFile(record)];
  }
  // The kills must have caught the writer at work, not only before it began.
  EXPECT_GT(seen[2], 0);
  EXPECT_GT(seen[1], 0);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
