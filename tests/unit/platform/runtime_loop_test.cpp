// The message loop: dispatch to the form, frames from the idle step, no
// frames while inactive, errors reported and the loop going on.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/form.h"
#include "platform/headless/headless_backend.h"
#include "platform/text_renderer.h"
#include "tests/unit/platform/test_font.h"
#include "platform/timer.h"

namespace {

// Runs the application's message loop against a scripted event source and a clock that moves only
// when the script says so. The script feeds the headless backend, the loop passes events to a form
// that logs them, and the timer's frames record their lag. Frames can push further events, so a
// test steers the loop from inside it and ends it with a quit event or an exhausted script. Error
// and confirm boxes take their answers from the same queues.
TInputEvent Ev(TInputEvent::TKind kind) {
  TInputEvent e;
  e.Kind = kind;
  return e;
}

// A scripted machine: events handed out when polled, others only when the
// loop blocks waiting (then the clock may jump, as time passes while idle).
struct TScript {
  std::deque<TInputEvent> polled;
  std::deque<TInputEvent> waited;
  // Milliseconds added to the clock when a blocking wait delivers an event, standing for the time
  // slept.
  uint32_t waitJumpMs = 0;
  int waits = 0;
  std::function<void()> onWait;
  // Serves both kinds of request: wait is false for a poll and true when the loop blocks. A false
  // result means "nothing now" for a poll but the end of the script for a wait.
  THeadlessBackend backend{[this](TInputEvent& e, bool wait) {
    if (!wait) {
      if (polled.empty() && waits > 20) {
        // Something keeps waiting past the script's end, as a box that never
        // got its answer would: close it so the test fails instead of hanging.
        e = TInputEvent{};
        e.Kind = TInputEvent::evBoxAnswer;
        e.Text = "no";
        return true;
      }
      if (polled.empty()) return false;
      e = polled.front();
      polled.pop_front();
      return true;
    }
    ++waits;
    // Called before the queue is looked at, so it also sees the last wait, the one that finds no
    // event.
    if (onWait) onWait();
    if (waited.empty()) return false;
    backend.SetMilliseconds(backend.Milliseconds() + waitJumpMs);
    e = waited.front();
    waited.pop_front();
    return true;
  }};
};

struct TRecordingForm : TDXForm {
  explicit TRecordingForm(TBackend& b) : TDXForm(b) {}
  std::vector<std::string> log;
  std::function<void(uint16_t)> onKey;
  std::function<void()> onMouseDown;
  int destroyed = 0;
  void DoMouseMove(TShiftState s, int x, int y) override {
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y) + (s.Shift ? " shift" : ""));
  }
  void DoMouseDown(TMouseButton b, TShiftState, int x, int y) override {
    log.push_back("down " + std::to_string(int(b)) + " " + std::to_string(x) + "," + std::to_string(y));
    // Runs after the log entry is made, so the entry is there even when the callback throws or
    // opens a box.
    if (onMouseDown) onMouseDown();
  }
  void DoKeyDown(uint16_t& key, TShiftState s) override {
    log.push_back("key " + std::to_string(key) + (s.Alt ? " alt" : ""));
    if (onKey) onKey(key);
  }
  void DoPaste(const std::string& text) override { log.push_back("paste " + text); }
  void DoOpen(const std::string& what) override { log.push_back("open " + what); }
  void DoDestroy() override { ++destroyed; }
};

struct TLoopFixture : ::testing::Test {
  TScript script;
  TTextRenderer text{TestFont()};
  TApplication app{script.backend, text};
  TRecordingForm form{script.backend};
  TDXTimer timer;
  std::vector<int> lags;  // LagCount of every frame
  std::function<void(int frame)> onFrame;

  void SetUp() override {
    app.IdleTimer = &timer;
    timer.OnTimer = [this](int lag) {
      lags.push_back(lag);
      // Each frame takes 16 ms on the fake clock, which is why the next frame's lag is 16. The
      // clock moves before onFrame, so a frame that throws has still used its time.
      script.backend.SetMilliseconds(script.backend.Milliseconds() + 16);
      if (onFrame) onFrame(int(lags.size()));
    };
  }
  // Wraps whatever onFrame holds at the time of the call, so a test must set its own callback
  // first; assigning onFrame later would drop the quit and leave the loop without an end.
  void QuitAtFrame(int n) {
    auto previous = onFrame;
    onFrame = [this, n, previous](int frame) {
      if (previous) previous(frame);
      if (frame == n) script.polled.push_back(Ev(TInputEvent::evQuit));
    };
  }
};

TEST_F(TLoopFixture, EventsReachTheFormInOrderAndTheEndDestroysIt) {
  TInputEvent move = Ev(TInputEvent::evMouseMove);
  move.X = 10, move.Y = 20, move.Shift.Shift = true;
  TInputEvent down = Ev(TInputEvent::evMouseDown);
  down.Button = mbRight, down.X = 30, down.Y = 40;
  TInputEvent key = Ev(TInputEvent::evKeyDown);
  key.Key = VK_RETURN, key.Shift.Alt = true;
  TInputEvent typed = Ev(TInputEvent::evTextInput);
  typed.Text = "あ";
  // The typed text has no handler in the form and leaves no log entry. The move after the quit
  // must stay in the queue.
  script.polled = {move, down, typed, key, Ev(TInputEvent::evQuit), move};
  app.Run(form);
  EXPECT_EQ(form.log, (std::vector<std::string>{"move 10,20 shift", "down 1 30,40", "key 13 alt"}));
  EXPECT_TRUE(app.Terminated());
  EXPECT_EQ(form.destroyed, 1);
  EXPECT_EQ(script.polled.size(), 1u) << "nothing is taken after the quit";
}

// Pastes and stages to open reach the form in their turn. The headless
// backend follows Ctrl+V, and only Ctrl+V, with a paste of what its
// clipboard holds at that moment, the game's own copy included.
TEST_F(TLoopFixture, PastesAndStagesToOpenReachTheFormInTheirTurn) {
  TInputEvent v = Ev(TInputEvent::evKeyDown);
  v.Key = VK_V;
  TInputEvent ctrlV = v;
  ctrlV.Shift.Ctrl = true;
  TInputEvent ctrlC = ctrlV;
  ctrlC.Key = VK_C;
  TInputEvent open = Ev(TInputEvent::evOpen);
  open.Text = "M2AKhy";
  script.backend.SetClipboardText("before");
  form.onKey = [&](uint16_t key) {
    if (key == VK_C) script.backend.SetClipboardText("copied");
  };
  // Traced: Ctrl+V logs key 86 and pastes "before", plain V logs key 86 alone, Ctrl+C logs key 67
  // and changes the clipboard, and the second Ctrl+V pastes "copied".
  script.polled = {ctrlV, v, ctrlC, ctrlV, open, Ev(TInputEvent::evQuit)};
  app.Run(form);
  EXPECT_EQ(form.log, (std::vector<std::string>{"key 86", "paste before", "key 86", "key 67", "key 86",
                                                "paste copied", "open M2AKhy"}));
  EXPECT_EQ(script.backend.Clipboard, "copied");
}

TEST_F(TLoopFixture, EveryEmptyQueueRunsOneFrame) {
  timer.SetEnabled(true, 0);
  TInputEvent move = Ev(TInputEvent::evMouseMove);
  onFrame = [&](int frame) {
    if (frame == 2) script.polled = {move, move};
  };
  QuitAtFrame(4);
  app.Run(form);
  EXPECT_EQ(lags.size(), 4u);
  EXPECT_EQ(form.log.size(), 2u);
  EXPECT_EQ(script.waits, 0) << "a running timer never waits for events";
}

TEST_F(TLoopFixture, NoFramesWhileInactiveAndNoPauseInTheNextLag) {
  timer.SetEnabled(true, 0);
  // Frames 1 and 2 see lags 1 and 16, then the deactivation makes the loop wait and the clock
  // jumps 5000 ms. Frame 3 must start afresh with lag 1, not with the jump.
  script.waitJumpMs = 5000;
  script.waited = {Ev(TInputEvent::evActivate)};
  onFrame = [&](int frame) {
    if (frame == 2) script.polled.push_back(Ev(TInputEvent::evDeactivate));
  };
  QuitAtFrame(4);
  app.Run(form);
  // The loop slept once while inactive; the frame after it sees no pause.
  EXPECT_EQ(script.waits, 1);
  EXPECT_EQ(lags, (std::vector<int>{1, 16, 1, 16}));
  EXPECT_TRUE(app.Active());
}

TEST_F(TLoopFixture, WithoutActiveOnlyFramesGoOnWhileInactive) {
  timer.ActiveOnly = false;
  timer.SetEnabled(true, 0);
  script.polled = {Ev(TInputEvent::evDeactivate)};
  QuitAtFrame(3);
  app.Run(form);
  EXPECT_FALSE(app.Active());
  EXPECT_EQ(lags.size(), 3u);
  EXPECT_EQ(script.waits, 0);
}

TEST_F(TLoopFixture, WithoutATimerTheLoopWaitsAndEndsWithTheScript) {
  TInputEvent key = Ev(TInputEvent::evKeyDown);
  key.Key = VK_SPACE;
  // The first wait delivers the key and the second finds the queue empty, which ends the loop and
  // still destroys the form.
  script.waited = {key};
  app.Run(form);
  EXPECT_EQ(form.log, (std::vector<std::string>{"key 32"}));
  EXPECT_EQ(script.waits, 2) << "one event, then the end of the script";
  EXPECT_TRUE(lags.empty());
  EXPECT_EQ(form.destroyed, 1);
}

TEST_F(TLoopFixture, AFrameErrorIsShownAndFramesGoOn) {
  timer.SetEnabled(true, 0);
  std::vector<std::string> boxDuringFrame;
  onFrame = [&](int frame) {
    // Recorded before the throw, so entry 1, for frame 2, is still empty and the error text first
    // appears in entry 2. Frame 4 reads the text before it queues the answer, so the box is gone
    // from entry 4 on.
    boxDuringFrame.push_back(app.OpenBoxText());
    if (frame == 2) throw std::runtime_error("frame two failed");
    if (frame == 4) {  // the box is open above this frame: answer it
      TInputEvent ok = Ev(TInputEvent::evBoxAnswer);
      ok.Text = "ok";
      script.polled.push_back(ok);
    }
  };
  QuitAtFrame(6);
  app.Run(form);
  ASSERT_EQ(boxDuringFrame.size(), 6u);
  EXPECT_EQ(boxDuringFrame[0], "");
  EXPECT_EQ(boxDuringFrame[2], "frame two failed") << "frames run beneath the error box";
  EXPECT_EQ(boxDuringFrame[3], "frame two failed");
  EXPECT_EQ(boxDuringFrame[4], "");
  EXPECT_EQ(app.OpenBoxText(), "");
  EXPECT_EQ(form.destroyed, 1);
}

TEST_F(TLoopFixture, AHandlerErrorIsShownAndTheLoopGoesOn) {
  form.onKey = [](uint16_t key) {
    if (key == VK_F1) throw std::runtime_error("no such file");
  };
  TInputEvent f1 = Ev(TInputEvent::evKeyDown);
  f1.Key = VK_F1;
  TInputEvent esc = Ev(TInputEvent::evKeyDown);
  esc.Key = VK_ESCAPE;
  std::vector<std::string> boxWhileWaiting;
  script.onWait = [&] { boxWhileWaiting.push_back(app.OpenBoxText()); };
  TInputEvent ok = Ev(TInputEvent::evBoxAnswer);
  ok.Text = "ok";
  script.polled = {f1};
  // No timer: the box waits for its answer through the idle step.
  script.waited = {ok, esc};
  app.Run(form);
  EXPECT_EQ(form.log, (std::vector<std::string>{"key 112", "key 27"}));
  EXPECT_EQ(boxWhileWaiting, (std::vector<std::string>{"no such file", "", ""}));
  EXPECT_EQ(form.destroyed, 1);
}

TEST_F(TLoopFixture, AnEventAwaitedUnderABoxGoesToTheBoxNotTheForm) {
  bool answer = false;
  int boxes = 0;
  form.onMouseDown = [&] {
    ++boxes;
    // Blocks inside the mouse handler until the box is answered, so the loop is nested here. Enter
    // is consumed by the box, and the form's log keeps just the mouse press.
    answer = app.ConfirmBox("本当にリセットぞぼ？");
  };
  TInputEvent enter = Ev(TInputEvent::evKeyDown);
  enter.Key = VK_RETURN;
  script.polled = {Ev(TInputEvent::evMouseDown)};
  script.waited = {enter};
  app.Run(form);
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(answer) << "Enter answered the box";
  EXPECT_EQ(form.log, (std::vector<std::string>{"down 0 0,0"}));
}

}  // namespace
