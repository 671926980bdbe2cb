// The game's play frame runs the very rules the solver and the fuzzer run
// without drawing: frame after frame, the state comes out the same.
#include "play_fixture.h"
#include "tests/unit/rules/stage_fixture.h"

namespace {

class PlayStep : public PlayFixture {};

TEST_F(PlayStep, TheDrawnFrameChangesThePlayStateAsTheRulesAlone) {
  for (const TPlaySituation& s : PlaySituations()) {
    SCOPED_TRACE(s.Name);
    State().Play = s.State;
    State().Scene = scPlay;
    TPlayState plain = s.State;
    for (int frame = 0; frame < s.Frames; ++frame) {
      form_->Game.PlayFrame(16);
      PlayFrameRules(plain);
      ASSERT_EQ(PlayStateDifference(State().Play, plain), "") << "frame " << frame;
    }
  }
}

}  // namespace
