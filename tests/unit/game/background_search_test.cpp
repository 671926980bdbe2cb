// The hint search: right answers from boards in play, off the frame, and
// what the play screen does with them.
#include "game/background_search.h"

#include <gtest/gtest.h>

#include <string>

#include "game/attempt.h"
#include "game/rules/drop_rules.h"
#include "game/rules/press_history.h"
#include "game/rules/solver/press.h"
#include "game/rules/stage_solutions.h"
#include "game/rules/stage_table.h"
#include "play_fixture.h"
#include "tests/unit/rules/stage_fixture.h"

namespace {

THeadlessBackend NoInput() {
  return THeadlessBackend([](TInputEvent&, bool) { return false; });
}

TPlayState StageInPlay(int32_t stage) { return BuiltInPlayingState(stage, 9); }

std::string StageWith(std::initializer_list<std::pair<int, char>> cells) {
  std::string stage(216, '0');
  for (const auto& [pos, digit] : cells) stage[size_t(pos)] = digit;
  return stage;
}

// Right arrow at (1,2) aimed at the target at (10,2), and below it an up arrow
// at (1,4) that turns it away for good.
const std::string Spoilable = StageWith({{18, '3'}, {27, '7'}, {54, '2'}});

// Hints followed from the start of a stage, each press played to its end,
// clear it in its fewest presses: every hint is the first press of a
// shortest solution from the board it was asked on.
TEST(Search, FollowingTheHintsClearsAStageInItsFewestPresses) {
  THeadlessBackend backend = NoInput();
  TBackgroundSearch search(backend);
  for (int32_t stage : {1, 8, 22, 50}) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    TPlayState gs = StageInPlay(stage);
    int presses = 0;
    while (gs.Outcome == ocPlaying && presses <= StageSolutions[stage].Presses) {
      search.StartFromPlay(gs);
      const auto answer = search.TakeAnswer();
      ASSERT_TRUE(answer.has_value());
      ASSERT_EQ(answer->Verdict, TSearchVerdict::Solved);
      ASSERT_EQ(answer->Presses, StageSolutions[stage].Presses - presses);
      ASSERT_FALSE(answer->Solution.empty());
      LaunchDrop(gs, answer->Solution.front().Col * 32, answer->Solution.front().Row * 32);
      ASSERT_TRUE(AnyDropLive(gs));
      ++presses;
      while (gs.Outcome == ocPlaying && !Settled(gs)) PlayFrameRules(gs);
    }
    EXPECT_EQ(gs.Outcome, ocCleared);
    EXPECT_EQ(presses, StageSolutions[stage].Presses);
  }
}

TEST(Search, DeadEndAndGivingUpAreSaidAsSuch) {
  THeadlessBackend backend = NoInput();
  TBackgroundSearch search(backend);
  TPlayState gs = PlayingState(Spoilable, 9);
  search.StartFromPlay(gs);
  EXPECT_EQ(search.TakeAnswer()->Verdict, TSearchVerdict::Solved);
  LaunchDrop(gs, 1 * 32, 4 * 32);
  ASSERT_TRUE(AnyDropLive(gs));
  search.StartFromPlay(gs);  // the drop flies on in the search's own copy
  EXPECT_EQ(search.TakeAnswer()->Verdict, TSearchVerdict::Unsolvable);
  // Stage 22 needs more boards than one: the search gives up, never guesses.
  search.Limits = TSearchLimits{1, 0, 0};
  search.StartFromPlay(StageInPlay(22));
  const auto answer = search.TakeAnswer();
  EXPECT_EQ(answer->Verdict, TSearchVerdict::Unknown);
  EXPECT_TRUE(answer->Solution.empty());
}

TEST(Search, TheAnswerComesOnceWhenTheJobHasRunAndNeverAfterCancel) {
  THeadlessBackend backend = NoInput();
  backend.HoldJobs = true;
  TBackgroundSearch search(backend);
  EXPECT_FALSE(search.Busy());
  EXPECT_FALSE(search.TakeAnswer());
  search.StartFromPlay(StageInPlay(1));
  EXPECT_TRUE(search.Busy());
  EXPECT_FALSE(search.TakeAnswer());  // not run yet
  backend.RunHeldJobs();
  const auto answer = search.TakeAnswer();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->Presses, StageSolutions[1].Presses);
  EXPECT_FALSE(search.Busy());
  EXPECT_FALSE(search.TakeAnswer());  // handed out once

  // A second start replaces the first; a cancelled search gives nothing.
  search.StartFromPlay(StageInPlay(1));
  search.StartFromPlay(StageInPlay(8));
  EXPECT_EQ(backend.HeldJobCount(), 2u);
  search.Cancel();
  EXPECT_FALSE(search.Busy());
  backend.RunHeldJobs();
  EXPECT_FALSE(search.TakeAnswer());
}

TEST(Search, TheSameBoardAlwaysGetsTheSameAnswer) {
  THeadlessBackend backend = NoInput();
  TBackgroundSearch search(backend);
  search.StartFromPlay(StageInPlay(26));
  const auto first = search.TakeAnswer();
  search.StartFromPlay(StageInPlay(26));
  const auto second = search.TakeAnswer();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Solution, second->Solution);
  EXPECT_EQ(first->BoardsExplored, second->BoardsExplored);
}

// A backend with no thread to spare runs the job a slice between frames: the
// answer is the one the whole run gives, however thin the slices, and it
// comes only with the last slice.
class SlicingBackend : public THeadlessBackend {
 public:
  SlicingBackend() : THeadlessBackend([](TInputEvent&, bool) { return false; }) {}
  void RunInBackground(std::shared_ptr<TBackgroundJob> job) override { job_ = std::move(job); }
  int RunInParts(int64_t work) {
    int parts = 1;
    while (!job_->RunPart(work)) ++parts;
    EXPECT_TRUE(job_->RunPart(work));  // a finished job stays finished
    return parts;
  }

 private:
  std::shared_ptr<TBackgroundJob> job_;
};

TEST(Search, ASearchRunInSlicesGivesTheWholeRunsAnswer) {
  TPlayState spoiled = PlayingState(Spoilable, 9);  // the up arrow pressed first: the target is out of reach
  LaunchDrop(spoiled, 1 * 32, 4 * 32);
  ASSERT_TRUE(AnyDropLive(spoiled));
  struct Case {
    const char* name;
    TPressResult from;
  };
  const Case cases[] = {
      {"stage 22", SettlePlay(StageInPlay(22))},
      {"stage 50", SettlePlay(StageInPlay(50))},
      {"stage 1", SettlePlay(StageInPlay(1))},
      {"dead end", SettlePlay(spoiled)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THeadlessBackend whole = NoInput();
    TBackgroundSearch wholeSearch(whole);
    wholeSearch.Start(c.from);
    const auto expected = wholeSearch.TakeAnswer();
    ASSERT_TRUE(expected);
    for (int64_t work : {1, 50, 5000}) {
      SlicingBackend sliced;
      TBackgroundSearch search(sliced);
      search.Start(c.from);
      EXPECT_FALSE(search.TakeAnswer());  // nothing before the first slice
      const int parts = sliced.RunInParts(work);
      if (work == 1 && expected->Work > 1) {
        EXPECT_GT(parts, 1);
      }
      const auto answer = search.TakeAnswer();
      ASSERT_TRUE(answer);
      EXPECT_EQ(answer->Verdict, expected->Verdict);
      EXPECT_EQ(answer->Presses, expected->Presses);
      EXPECT_EQ(answer->Solution, expected->Solution);
      EXPECT_EQ(answer->BoardsExplored, expected->BoardsExplored);
    }
  }
}

// --- The keys and the play frame ---

class HintKeys : public PlayFixture {
 protected:
  void Key(uint16_t key) { form_->FormKeyDown(key, TShiftState{}); }
  // Built-in stage `stage` in play at the fastest speed, as after its intro.
  void PlayBuiltIn(int32_t stage) {
    FillStageTable(State());
    State().Stage = stage;
    State().Play.Speed = 9;
    StartStage(State());
    State().Scene = scPlay;
  }
};

TEST_F(HintKeys, TheHintIsShownFromTheFrameAfterTheSearchEnded) {
  backend_->HoldJobs = true;
  PlayBuiltIn(1);
  Key(VK_H);
  EXPECT_TRUE(State().HintSearching);
  Frame();
  Frame();
  EXPECT_TRUE(State().HintSearching);  // the worker has not answered: frames go on
  EXPECT_EQ(State().HintCol, 0);
  Key(VK_H);  // asked again while searching: no second search
  EXPECT_EQ(backend_->HeldJobCount(), 1u);
  backend_->RunHeldJobs();
  Frame();
  EXPECT_FALSE(State().HintSearching);
  const TCell first = ParseCells(StageSolutions[1].Cells).front();
  EXPECT_EQ(State().HintCol, first.Col);
  EXPECT_EQ(State().HintRow, first.Row);
}

TEST_F(HintKeys, ALaunchOrAStageStartForgetsASearchUnderWay) {
  backend_->HoldJobs = true;
  PlayBuiltIn(1);
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "launch" : "stage start");
    Key(VK_H);
    ASSERT_TRUE(State().HintSearching);
    if (way == 0) {
      ASSERT_TRUE(LaunchPress(State(), 1 * 32 + 4, 12 * 32 + 4));
    } else {
      StartStage(State());
      State().Scene = scPlay;
    }
    EXPECT_FALSE(State().HintSearching);
    backend_->RunHeldJobs();
    Frame();
    EXPECT_EQ(State().HintCol, 0);
    EXPECT_FALSE(State().HintDeadEnd);
    while (AnyDropLive(State().Play)) Frame();
  }
}

TEST_F(HintKeys, GivingUpIsShownUntilTheNextPress) {
  form_->Game.Search.Limits = TSearchLimits{1, 0, 0};
  PlayBuiltIn(22);
  Key(VK_H);
  Frame();
  EXPECT_TRUE(State().HintGaveUp);
  EXPECT_EQ(State().HintCol, 0);
  for (int i = 0; i < 300; ++i) Frame();
  EXPECT_TRUE(State().HintGaveUp);
  const TCell first = ParseCells(StageSolutions[22].Cells).front();
  State().MouseX = first.Col * 32;
  State().MouseY = first.Row * 32;
  form_->Game.PlayPress(mbLeft);
  EXPECT_FALSE(State().HintGaveUp);
}

}  // namespace
