// The real SDL backend with a virtual game controller plugged in while the
// game runs: its d-pad, stick and buttons play stage 1 through to the next
// stage and answer a box, as a player's pad would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/rules/drop_rules.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_test_hand.h"
#include "tests/support/headless_game.h"

namespace {

// The SDL backend with the test's hand on the pad before each poll.
class TPadDrivenBackend : public TSdlBackend {
 public:
  std::function<void()> BeforePoll;
  bool PollEvent(TInputEvent& event) override {
    if (BeforePoll) BeforePoll();
    return TSdlBackend::PollEvent(event);
  }
};

// One step of the player's hand: when `ready` holds, `act` runs once.
struct TStep {
  std::string Name;
  std::function<bool()> Ready;
  std::function<void()> Act;
};

class VirtualPad : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The dummy display's window never has the focus a player's window has.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    char pattern[] = "/tmp/muruka-pad-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    oldDir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::ofstream midi(dir_ + "/muruka2.mid", std::ios::binary);
    const char bytes[] = "MThd\0\0\0\6\0\0\0\1\0\x60" "MTrk\0\0\0\4\0\xFF\x2F\0";
    midi.write(bytes, sizeof bytes - 1);
    midi.close();
    backend_ = std::make_unique<TPadDrivenBackend>();
    text_ = std::make_unique<TTextRenderer>(GameFont());
    app_ = std::make_unique<TApplication>(*backend_, *text_);
    form_ = StartUp(*app_, dir_, 1);
  }

  void TearDown() override {
    form_.reset();
    app_.reset();
    text_.reset();
    pad_.reset();
    backend_.reset();
    std::error_code ec;
    std::filesystem::current_path(oldDir_, ec);
    std::filesystem::remove_all(dir_, ec);
  }

  TGameState& State() { return form_->Game.GameState; }

  void PlugIn() {
    pad_ = std::make_unique<SdlTestHand::TVirtualPad>();
    ASSERT_EQ(pad_->Error(), "");
  }
  bool PadOpenedByGame() { return pad_ && pad_->OpenedAsController(); }
  void Button(TPadButton button, bool down) { pad_->Button(button, down); }
  void Stick(bool vertical, int value) { pad_->Stick(vertical, value); }

  // A button pressed, then let go once the game has seen it.
  void Tap(std::vector<TStep>& steps, const std::string& name, TPadButton button,
           std::function<bool()> ready, std::function<bool()> seen) {
    steps.push_back({name, std::move(ready), [this, button] { Button(button, true); }});
    steps.push_back({name + ", let go", std::move(seen), [this, button] { Button(button, false); }});
  }

  // Runs the game's own loop until every step has run, or fails after
  // `seconds`.
  void Play(std::vector<TStep> steps, int seconds) {
    size_t next = 0;
    const uint32_t start = backend_->Milliseconds();
    backend_->BeforePoll = [&] {
      if (next < steps.size() && steps[next].Ready()) steps[next++].Act();
      if (next == steps.size() || backend_->Milliseconds() - start > uint32_t(seconds) * 1000) app_->Terminate();
    };
    app_->Run(*form_);
    backend_->BeforePoll = nullptr;
    ASSERT_EQ(next, steps.size()) << "stuck before: " << steps[next].Name;
  }

  std::string dir_;
  std::filesystem::path oldDir_;
  std::unique_ptr<TPadDrivenBackend> backend_;
  std::unique_ptr<TTextRenderer> text_;
  std::unique_ptr<TApplication> app_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<SdlTestHand::TVirtualPad> pad_;
};

TEST_F(VirtualPad, PluggedInOnTheTitleItClearsStageOneAndAnswersABox) {
  TGameState& gs = State();
  auto settled = [&] { return !AnyDropLive(gs.Play) && gs.Play.Outcome != ocFailed; };
  std::vector<TStep> steps;
  steps.push_back({"the title", [&] { return gs.Scene == scTitle; }, [&] { PlugIn(); }});
  steps.push_back({"the game opens the pad", [&] { return PadOpenedByGame(); }, [] {}});
  Tap(steps, "A starts", pbA, [] { return true; }, [&] { return gs.Scene != scTitle; });
  // The drops' speed only shortens the wait; the pad has no digits.
  steps.push_back({"play", [&] { return gs.Scene == scPlay; }, [&] { gs.Play.Speed = 9; }});
  Tap(steps, "A shows the cursor", pbA, [] { return true; }, [&] { return gs.KeyCursor; });
  // The d-pad, tapped: one cell a tap.
  for (int col = 10; col <= 18; ++col)
    Tap(steps, "right to " + std::to_string(col), pbRight, [] { return true; },
        [&, col] { return gs.KeyCol == col; });
  // The d-pad, held: it repeats until let go.
  steps.push_back({"up held", [] { return true; }, [&] { Button(pbUp, true); }});
  steps.push_back({"up let go on row 2", [&] { return gs.KeyRow == 2; },
                   [&] { Button(pbUp, false); }});
  Tap(steps, "A launches", pbA, [] { return true; }, [&] { return gs.PressHistory.Presses == 1; });
  // The stick, pushed and held: it repeats as the d-pad does.
  steps.push_back({"first target gone", [&] { return settled() && gs.Play.TargetsLeft == 1; },
                   [&] { Stick(false, -32767); }});
  steps.push_back({"stick let go in column 1", [&] { return gs.KeyCol == 1; },
                   [&] { Stick(false, 0); }});
  steps.push_back({"stick down", [] { return true; }, [&] { Stick(true, 32767); }});
  steps.push_back({"stick let go in row 12", [&] { return gs.KeyRow == 12; },
                   [&] { Stick(true, 0); }});
  Tap(steps, "A launches again", pbA, [] { return true; },
      [&] { return gs.PressHistory.Presses == 2; });
  // Back asks before leaving; B answers no.
  Tap(steps, "Back asks", pbBack, [&] { return gs.Play.Outcome == ocCleared; },
      [&] { return !app_->OpenBoxText().empty(); });
  Tap(steps, "B says no", pbB, [] { return true; }, [&] { return app_->OpenBoxText().empty(); });
  Tap(steps, "A takes the next arrow", pbA, [] { return true; }, [&] { return gs.Stage == 2; });
  Play(steps, 60);

  EXPECT_EQ(gs.Stage, 2);
  EXPECT_EQ(gs.StageReached, 2);
  EXPECT_NE(gs.Scene, scLogoStart) << "the box's No kept the game";
}

}  // namespace
