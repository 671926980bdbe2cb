/*
 * Checks the sentence that answers a stage check: what the stage lacks, or else what the search
 * found.
 */
#include "editor/stage_check.h"

#include <gtest/gtest.h>

namespace {

// Sets the three fields that the cases vary; the others keep the defaults of TSearchResult.
TSearchResult Result(TSearchVerdict verdict, int presses, int64_t explored) {
  TSearchResult r;
  r.Verdict = verdict;
  r.Presses = presses;
  r.BoardsExplored = explored;
  return r;
}

TEST(StageCheckText, OneAnswerForEachCase) {
  // Only some numbers reach the text. A solved stage tells its presses and not its boards, a
  // search that gave up tells its boards, and the 41 boards of the unsolvable case appear nowhere.
  const struct {
    const char* what;
    TStageLack lack;
    TSearchResult result;
    const char* text;
  } cases[] = {
      {"solved", TStageLack::None, Result(TSearchVerdict::Solved, 7, 120), "7手で解けます"},
      {"solved in many presses", TStageLack::None, Result(TSearchVerdict::Solved, 23, 9), "23手で解けます"},
      {"cleared as it starts", TStageLack::None, Result(TSearchVerdict::Solved, 0, 0), "0手で解けます"},
      {"unsolvable", TStageLack::None, Result(TSearchVerdict::Unsolvable, 0, 41), "このステージは解けません"},
      {"gave up", TStageLack::None, Result(TSearchVerdict::Unknown, 0, 200000), "調べきれませんでした (200000 盤面)"},
      {"gave up at once", TStageLack::None, Result(TSearchVerdict::Unknown, 0, 0), "調べきれませんでした (0 盤面)"},
      // A stage that lacks something is answered without a search.
      {"no target", TStageLack::NoTarget, Result(TSearchVerdict::Unknown, 0, 0), "ターゲットがありません"},
      {"no arrow", TStageLack::NoArrow, Result(TSearchVerdict::Unknown, 0, 0), "矢印がありません"},
  };
  for (const auto& c : cases) EXPECT_EQ(StageCheckText(c.lack, c.result), c.text) << c.what;
}

}  // namespace
