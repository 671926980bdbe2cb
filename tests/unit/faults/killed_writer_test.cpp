// A process killed in the middle of writing "pass.dat" leaves either the old
// record or the new one, never a torn file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "game/game_state.h"
#include "game/progress.h"
#include "tests/support/file_bytes.h"

namespace fs = std::filesystem;

namespace {

TEST(KilledWriter, RecordIsOldOrNewAfterEveryKill) {
  char pattern[] = "/tmp/muruka-killed-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const std::string record = dir + "/pass.dat";

  std::mt19937 random(20261215);
  std::uniform_int_distribution<long> delayMicros(0, 3000);
  int early = 0, later = 0;  // kills that found stage 1, and a stage past it
  constexpr int Kills = 150;
  for (int kill = 0; kill < Kills; ++kill) {
    // Each round starts from stage 1. The child writes stages 2, 3, ... (a
    // new record each time, since progress only grows) until killed.
    WriteAll(record, FormatProgress(1));
    int wrote[2];
    ASSERT_EQ(pipe(wrote), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(wrote[0]);
      for (int32_t stage = 2;; stage = std::min(stage + 1, StageCount)) {
        WriteProgressFile(record, stage);
        if (stage == 2) (void)!write(wrote[1], "w", 1);
      }
    }
    close(wrote[1]);
    // Half the kills land at once, during the first write; the others a
    // while after the child said its first record is in place, in the middle
    // of a later one. Neither depends on how fast this machine is.
    long micros = 0;
    if (kill % 2 == 1) {
      char byte;
      ASSERT_EQ(read(wrote[0], &byte, 1), 1) << "the child ended before its first record";
      micros = delayMicros(random);
      timespec pause{0, micros * 1000};
      nanosleep(&pause, nullptr);
    }
    ::kill(child, SIGKILL);
    close(wrote[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";

    const std::string bytes = ReadAll(record);
    const int32_t stage = ReadProgressFile(record);
    ASSERT_EQ(bytes, FormatProgress(stage)) << "after kill " << kill << " at " << micros << " us the record holds \""
                                            << bytes << "\"";
    ++(stage == 1 ? early : later);
  }
  // Kills must have found both the old record and newer ones.
  EXPECT_GT(early, 0);
  EXPECT_GT(later, 0);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
