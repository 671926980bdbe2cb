#include "game/rules/stage_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(BuiltInStages, FollowTheFacts) {
  std::set<std::string> seen;
  int withHazards = 0;
  for (int stage = 1; stage <= StageCount; ++stage) {
    const std::string s = BuiltInStages[stage];
    SCOPED_TRACE("stage " + std::to_string(stage));
    ASSERT_EQ(s.size(), 216u);
    int targets = 0, arrows = 0, blocks = 0, hazards = 0;
    for (char c : s) {
      ASSERT_TRUE(c >= '0' && c <= '7') << "digit " << c;
      targets += c == '7';
      arrows += c >= '2' && c <= '5';
      blocks += c == '1';
      hazards += c == '6';
    }
    EXPECT_GE(targets, 1);
    EXPECT_LE(targets, 18);
    EXPECT_GE(arrows, 1);
    EXPECT_EQ(blocks > 0, stage != 10 && stage != 50);
    withHazards += hazards > 0;
    EXPECT_TRUE(seen.insert(s).second) << "equal to an earlier stage";
  }
  EXPECT_EQ(withHazards, 23);
}

TEST(BuiltInStages, FirstAndLastAreFixed) {
  EXPECT_EQ(std::string(BuiltInStages[1]),
            "411141161111111111" "011101101117111114" "011101101110111110"
            "011101101110111110" "200000000000000000" "000000000000000610"
            "111101101110111110" "111101101110111110" "113000000000511110"
            "111101101110111110" "111141121110111110" "300000000050000017");
  EXPECT_EQ(std::string(BuiltInStages[50]),
            std::string(18, '6') + std::string(18, '7') + std::string(162, '0') +
                std::string(18, '2'));
}

TEST(StageString, LooksUpTableOrEditStage) {
  TGameState gs;
  FillStageTable(gs);
  gs.EditStage = std::string(216, '7');
  for (int stage = 1; stage <= StageCount; ++stage)
    EXPECT_EQ(StageString(gs, stage), BuiltInStages[stage]) << stage;
  EXPECT_EQ(StageString(gs, 0), gs.EditStage);
  EXPECT_EQ(StageString(gs, -3), gs.EditStage);
}

}  // namespace
