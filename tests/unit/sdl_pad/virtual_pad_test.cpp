// The real SDL backend with a virtual game controller plugged in while the
// game runs: its d-pad, stick and buttons play stage 1 through to the next
// stage and answer a box, as a player's pad would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/rules/drop_rules.h"
#include "platform/sdl/sdl_backend.h"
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
    if (pad_) SDL_JoystickClose(pad_);
    backend_.reset();
    std::error_code ec;
    std::filesystem::current_path(oldDir_, ec);
    std::filesystem::remove_all(dir_, ec);
  }

  TGameState& State() { return form_->Game.GameState; }

  void PlugIn() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "muruka test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    pad_ = SDL_JoystickOpen(index);
    ASSERT_NE(pad_, nullptr) << SDL_GetError();
  }
  bool PadOpenedByGame() { return pad_ && SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(pad_)); }
  void Button(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(pad_, button, down ? 1 : 0); }
  void Stick(SDL_GameControllerAxis axis, int value) { SDL_JoystickSetVirtualAxis(pad_, axis, Sint16(value)); }

  // A button pressed, then let go once the game has seen it.
  void Tap(std::vector<TStep>& steps, const std::string& name, SDL_GameControllerButton button,
           std::function<bool()> ready, std::function<bool()> seen) {
    steps.push_back({name, std::move(ready), [this, button] { Button(button, true); }});
    steps.push_back({name + ", let go", std::move(seen), [this, button] { Button(button, false); }});
  }

  // Runs the game's own loop until every step has run, or fails after
  // `seconds`.
  void Play(std::vector<TStep> steps, int seconds) {
    size_t next = 0;
    const uint32_t start = SDL_GetTicks();
    backend_->BeforePoll = [&] {
      if (next < steps.size() && steps[next].Ready()) steps[next++].Act();
      if (next == steps.size() || SDL_GetTicks() - start > uint32_t(seconds) * 1000) app_->Terminate();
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
  SDL_Joystick* pad_ = nullptr;
};

TEST_F(VirtualPad, PluggedInOnTheTitleItClearsStageOneAndAnswersABox) {
  TGameState& gs = State();
  auto settled = [&] { return !AnyDropLive(gs.Play) && gs.Play.Outcome != ocFailed; };
  std::vector<TStep> steps;
  steps.push_back({"the title", [&] { return gs.Scene == scTitle; }, [&] { PlugIn(); }});
  steps.push_back({"the game opens the pad", [&] { return PadOpenedByGame(); }, [] {}});
  Tap(steps, "A starts", SDL_CONTROLLER_BUTTON_A, [] { return true; }, [&] { return gs.Scene != scTitle; });
  // The drops' speed only shortens the wait; the pad has no digits.
  steps.push_back({"play", [&] { return gs.Scene == scPlay; }, [&] { gs.Play.Speed = 9; }});
  Tap(steps, "A shows the cursor", SDL_CONTROLLER_BUTTON_A, [] { return true; }, [&] { return gs.KeyCursor; });
  // The d-pad, tapped: one cell a tap.
  for (int col = 10; col <= 18; ++col)
    Tap(steps, "right to " + std::to_string(col), SDL_CONTROLLER_BUTTON_DPAD_RIGHT, [] { return true; },
        [&, col] { return gs.KeyCol == col; });
  // The d-pad, held: it repeats until let go.
  steps.push_back({"up held", [] { return true; }, [&] { Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true); }});
  steps.push_back({"up let go on row 2", [&] { return gs.KeyRow == 2; },
                   [&] { Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false); }});
  Tap(steps, "A launches", SDL_CONTROLLER_BUTTON_A, [] { return true; }, [&] { return gs.PressHistory.Presses == 1; });
  // The stick, pushed and held: it repeats as the d-pad does.
  steps.push_back({"first target gone", [&] { return settled() && gs.Play.TargetsLeft == 1; },
                   [&] { Stick(SDL_CONTROLLER_AXIS_LEFTX, -32767); }});
  steps.push_back({"stick let go in column 1", [&] { return gs.KeyCol == 1; },
                   [&] { Stick(SDL_CONTROLLER_AXIS_LEFTX, 0); }});
  steps.push_back({"stick down", [] { return true; }, [&] { Stick(SDL_CONTROLLER_AXIS_LEFTY, 32767); }});
  steps.push_back({"stick let go in row 12", [&] { return gs.KeyRow == 12; },
                   [&] { Stick(SDL_CONTROLLER_AXIS_LEFTY, 0); }});
  Tap(steps, "A launches again", SDL_CONTROLLER_BUTTON_A, [] { return true; },
      [&] { return gs.PressHistory.Presses == 2; });
  // Back asks before leaving; B answers no.
  Tap(steps, "Back asks", SDL_CONTROLLER_BUTTON_BACK, [&] { return gs.Play.Outcome == ocCleared; },
      [&] { return !app_->OpenBoxText().empty(); });
  Tap(steps, "B says no", SDL_CONTROLLER_BUTTON_B, [] { return true; }, [&] { return app_->OpenBoxText().empty(); });
  Tap(steps, "A takes the next arrow", SDL_CONTROLLER_BUTTON_A, [] { return true; }, [&] { return gs.Stage == 2; });
  Play(steps, 60);

  EXPECT_EQ(gs.Stage, 2);
  EXPECT_EQ(gs.StageReached, 2);
  EXPECT_NE(gs.Scene, scLogoStart) << "the box's No kept the game";
}

}  // namespace
