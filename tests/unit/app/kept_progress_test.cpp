// What another game in the folder kept (the page's other tabs) taken into a
// running game: the larger progress, the fewer presses, the file's switch.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/progress.h"
#include "game/records.h"
#include "tests/support/headless_game.h"

namespace {

class KeptProgress : public HeadlessGameFixture {};

TEST_F(KeptProgress, TheLargerProgressAndTheFewerPressesAreTaken) {
  WriteSmallMidi();
  WriteProgressFile(dir_ + "/pass.dat", 5);
  TRecords start;
  start.Fewest[1] = 4;
  start.Fewest[2] = 9;
  WriteRecordFile(dir_ + "/record.dat", start);
  StartForm();
  ASSERT_EQ(State().StageReached, 5);

  // Another game reaches stage 7, betters stage 2, sets stage 3 and turns
  // the assist line on; its worse stage 1 is not taken.
  WriteProgressFile(dir_ + "/pass.dat", 7);
  TRecords theirs;
  theirs.Fewest[1] = 6;
  theirs.Fewest[2] = 8;
  theirs.Fewest[3] = 11;
  theirs.AssistLine = true;
  std::remove((dir_ + "/record.dat").c_str());  // written as theirs alone
  WriteRecordFile(dir_ + "/record.dat", theirs);
  form_->Game.TakeKeptProgress();
  const TRecords now = RecordsOf(State());
  EXPECT_EQ(State().StageReached, 7);
  EXPECT_EQ(now.Fewest[1], 4);
  EXPECT_EQ(now.Fewest[2], 8);
  EXPECT_EQ(now.Fewest[3], 11);
  EXPECT_TRUE(now.AssistLine);

  // Smaller progress, and a damaged records file, take nothing away.
  WriteProgressFile(dir_ + "/pass.dat", 2);
  std::FILE* damaged = std::fopen((dir_ + "/record.dat").c_str(), "wb");
  ASSERT_NE(damaged, nullptr);
  std::fputs("not a records file\r\n", damaged);
  std::fclose(damaged);
  form_->Game.TakeKeptProgress();
  EXPECT_EQ(State().StageReached, 7);
  EXPECT_EQ(RecordsOf(State()), now);
}

}  // namespace
