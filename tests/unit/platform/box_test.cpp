// The boxes drawn in the game's window: how each is answered, frames going
// on beneath, the form getting no input meanwhile, nesting and quitting.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/box_loop.h"
#include "platform/box_message.h"
#include "platform/display.h"
#include "platform/form.h"
#include "platform/headless/headless_backend.h"
#include "platform/text_renderer.h"
#include "tests/unit/platform/test_font.h"
#include "platform/timer.h"

namespace {

// Drives modal boxes, panels and wait boxes through a headless backend, with input and time fully
// under the test's control. The backend takes events from a queue first and then asks answerer, so
// a test can queue input ahead or decide it from what is on screen. When the timer is enabled,
// each tick counts a frame, moves the clock by 16 ms, paints a plain colour, runs onFrame and
// flips. Tests then compare the frame count, the events left over, the form's log and single
// pixels of the last picture presented. A box call returns only once it is closed, so whatever
// closes it must be queued or arranged beforehand.
const std::string Confirm = "タイトルに戻るゾボ？";

TInputEvent Ev(TInputEvent::TKind kind) {
  TInputEvent e;
  e.Kind = kind;
  return e;
}
TInputEvent Key(uint16_t key) {
  TInputEvent e = Ev(TInputEvent::evKeyDown);
  e.Key = key;
  return e;
}
// Stands for a script's reply to an open box, such as "yes", "no" or "ok", with no key or mouse
// position involved.
TInputEvent Answer(const std::string& text) {
  TInputEvent e = Ev(TInputEvent::evBoxAnswer);
  e.Text = text;
  return e;
}
TInputEvent Mouse(TInputEvent::TKind kind, int x, int y, TMouseButton button = mbLeft) {
  TInputEvent e = Ev(kind);
  e.X = x, e.Y = y, e.Button = button;
  return e;
}

// Records the input that reaches the form, so a test can show that events sent while a box was
// open did not. onKey runs inside the key handler, which lets a box be opened from within the
// form's own event.
struct TLoggingForm : TDXForm {
  explicit TLoggingForm(TBackend& b) : TDXForm(b) {}
  std::vector<std::string> log;
  std::function<void()> onKey;
  void DoMouseMove(TShiftState, int x, int y) override { log.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
  void DoMouseDown(TMouseButton, TShiftState, int, int) override { log.push_back("down"); }
  void DoKeyDown(uint16_t& key, TShiftState) override {
    // Logged before onKey runs, so a handler can tell the first key by a log size of 1.
    log.push_back("key " + std::to_string(key));
    if (onKey) onKey();
  }
  void DoDestroy() override {}
};

struct TBoxTest : ::testing::Test {
  // Declared before backend, like answerer, because the backend's callback uses both, and members
  // are built in this order and destroyed in reverse.
  std::deque<TInputEvent> events;   // handed out when polled or waited for
  std::function<bool(TInputEvent&)> answerer;  // decides when events is empty
  THeadlessBackend backend{[this](TInputEvent& e, bool) {
    if (!events.empty()) {
      e = events.front();
      events.pop_front();
      return true;
    }
    // False means that there is no event. While a box polls between frames this is harmless; when
    // it waits with no frames running, it means the source has ended, and the box closes as a
    // refusal.
    return answerer && answerer(e);
  }};
  TTextRenderer text{TestFont()};
  TApplication app{backend, text};
  TDXDraw display{backend, text};
  TDXTimer timer;
  int frames = 0;
  std::function<void()> onFrame;

  void SetUp() override {
    app.Title = "ムルカ２";
    app.Display = &display;
    app.IdleTimer = &timer;
    display.Initialize();
    // Runs only after a test enables the timer. Until then no frame is drawn and the clock stands
    // still.
    timer.OnTimer = [this](int) {
      ++frames;
      // Time moves only here, so delays can be counted in frames and do not depend on the
      // machine's speed.
      backend.SetMilliseconds(backend.Milliseconds() + 16);
      display.Surface().Fill(0x204060);
      // Called after the fill and before the flip. An exception thrown from here therefore skips
      // the flip of that frame.
      if (onFrame) onFrame();
      display.Flip();
    };
  }
  // A second copy of the box's layout, used to find its buttons and panel. It has to describe the
  // same box that ConfirmBox opens, or the clicks aimed with it would miss.
  TMessageBoxView ConfirmView() { return TMessageBoxView(text, {"確認", Confirm, TBoxIcon::Question, true}); }
  static int MidX(const TBoxRect& r) { return r.x + r.w / 2; }
  static int MidY(const TBoxRect& r) { return r.y + r.h / 2; }
};

TEST_F(TBoxTest, AConfirmationIsAnsweredByScriptKeysAndMouse) {
  const TMessageBoxView view = ConfirmView();
  const TBoxRect yes = view.ButtonRect(0), no = view.ButtonRect(1);
  // Fixes which button is which before the cases rely on it: index 0 is Yes and index 1 is No.
  ASSERT_EQ(view.ButtonAnswer(0), TBoxAnswer::Yes);
  const TBoxRect panel = view.Panel();
  const struct {
    const char* name;
    std::vector<TInputEvent> input;
    bool result;
  } cases[] = {
      {"script yes", {Answer("yes")}, true},
      {"script no", {Answer("no")}, false},
      {"enter", {Key(VK_RETURN)}, true},
      {"escape", {Key(VK_ESCAPE)}, false},
      {"Y", {Key(VK_Y)}, true},
      {"N", {Key(VK_N)}, false},
      {"right then enter", {Key(VK_RIGHT), Key(VK_RETURN)}, false},
      {"click yes", {Mouse(TInputEvent::evMouseMove, MidX(yes), MidY(yes)), Mouse(TInputEvent::evMouseDown, MidX(yes), MidY(yes))}, true},
      {"click no", {Mouse(TInputEvent::evMouseDown, MidX(no), MidY(no))}, false},
      {"right button on yes, then no", {Mouse(TInputEvent::evMouseDown, MidX(yes), MidY(yes), mbRight), Answer("no")}, false},
      {"click beside the buttons, then yes", {Mouse(TInputEvent::evMouseDown, panel.x + 4, MidY(yes)), Answer("yes")}, true},
      {"keys the box ignores, then Y", {Key('A'), Key(VK_SPACE - 1), Key(VK_Y)}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.assign(c.input.begin(), c.input.end());
    EXPECT_EQ(app.ConfirmBox(Confirm), c.result);
    // Closing too early would leave events behind, so this also shows that ignored input, such as
    // the right button on Yes, did not close the box.
    EXPECT_TRUE(events.empty()) << "every answer event was used";
    EXPECT_EQ(app.OpenBoxText(), "");
    // A false result alone could also come from the events running out, which closes the box as No
    // but ends the application. This tells the two apart.
    EXPECT_FALSE(app.Terminated());
  }
}

TEST_F(TBoxTest, MessageAndErrorBoxesCloseOnAnyOfTheirAnswers) {
  const TMessageBoxView view(text, {app.Title, "ファイルエラーぞぼ！", TBoxIcon::None, false});
  ASSERT_EQ(view.ButtonCount(), 1);
  const TBoxRect ok = view.ButtonRect(0);
  // N and Y come before Space in one row because a box with a single button ignores them; all
  // three must be used up before it closes. A script's "yes" closes it as well as "ok".
  const std::vector<std::vector<TInputEvent>> answers = {
      {Key(VK_RETURN)}, {Key(VK_ESCAPE)}, {Answer("ok")}, {Answer("yes")},
      {Key(VK_N), Key(VK_Y), Key(VK_SPACE)}, {Mouse(TInputEvent::evMouseDown, MidX(ok), MidY(ok))}};
  for (const auto& input : answers) {
    std::vector<std::string> seen;
    // Asked only once the queue is empty. An entry in seen would mean that the box was still open
    // after its last event.
    answerer = [&](TInputEvent&) {
      seen.push_back(app.OpenBoxText());
      return false;
    };
    events.assign(input.begin(), input.end());
    // A mouse move comes first, so each box also has to take an event that does not answer it.
    events.push_front(Mouse(TInputEvent::evMouseMove, 1, 1));
    app.MessageBox("ファイルエラーぞぼ！");
    EXPECT_TRUE(events.empty());
    events.assign(input.begin(), input.end());
    events.push_front(Mouse(TInputEvent::evMouseMove, 1, 1));
    app.ShowError("I/O error 2");
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(seen.empty()) << "each box closed on its own events";
  }
  EXPECT_FALSE(app.Terminated());
  EXPECT_EQ(app.OpenBoxText(), "");
}

TEST_F(TBoxTest, FramesGoOnBeneathABoxAndItIsDrawnOverThem) {
  timer.SetEnabled(true, 0);
  const TBoxRect panel = ConfirmView().Panel();
  std::vector<uint32_t> panelPixels;
  onFrame = [&] {
    EXPECT_EQ(app.OpenBoxText(), Confirm);
    // The answer is queued during frame 6 and read before another frame can run, hence the exact
    // count of 6 below.
    if (frames == 6) events.push_back(Answer("yes"));
  };
  answerer = [&](TInputEvent&) {
    // Read after each frame: the picture presented shows the box.
    if (frames > 0) panelPixels.push_back(display.LastPresented().At(MidX(panel), panel.y + 40));
    return false;
  };
  EXPECT_TRUE(app.ConfirmBox(Confirm));
  EXPECT_EQ(frames, 6);
  ASSERT_FALSE(panelPixels.empty());
  for (uint32_t p : panelPixels) EXPECT_EQ(p, 0xC0C0C0u) << "the box's face";
  // Closed: the next frame shows the game's picture alone.
  display.Surface().Fill(0x204060);
  // The box is gone from the display too: a flip made outside the box must not draw it again.
  display.Flip();
  EXPECT_EQ(display.LastPresented().At(MidX(panel), panel.y + 40), 0x204060u);
}

TEST_F(TBoxTest, TheFormGetsNoInputWhileItsBoxIsOpen) {
  TLoggingForm form(backend);
  bool answer = false;
  form.onKey = [&] {
    // The size test keeps a key that wrongly reached the form from opening a second box inside the
    // first.
    if (form.log.size() == 1) answer = app.ConfirmBox(Confirm);
  };
  timer.SetEnabled(true, 0);
  // VK_RETURN is 13, so this is key 12, logged as "key 12". It opens the box from inside the
  // form's handler.
  events = {Key(VK_RETURN - 1)};
  onFrame = [&] {
    // Frames 2 to 4 run beneath the box, so the move to 5,6 and the Down key must be missing from
    // the log. Frames 6 and 7 come after the answer, and their move reaches the form again.
    if (frames == 2) events.push_back(Mouse(TInputEvent::evMouseMove, 5, 6));
    if (frames == 3) events.push_back(Key(VK_DOWN));
    if (frames == 4) events.push_back(Answer("yes"));
    if (frames == 6) events.push_back(Mouse(TInputEvent::evMouseMove, 7, 8));
    if (frames == 7) events.push_back(Ev(TInputEvent::evQuit));
  };
  app.Run(form);
  EXPECT_TRUE(answer);
  EXPECT_EQ(form.log, (std::vector<std::string>{"key 12", "move 7,8"}));
}

TEST_F(TBoxTest, WithoutFramesTheBoxIsRepaintedAfterEachEvent) {
  // The timer is not enabled here, so no frame flips the display and the box has to present
  // itself.
  const int before = backend.PresentCount;
  events = {Mouse(TInputEvent::evMouseMove, 1, 1), Key('A'), Answer("no")};
  EXPECT_FALSE(app.ConfirmBox(Confirm));
  EXPECT_EQ(backend.PresentCount - before, 3) << "once on opening, once after each unanswering event";
  EXPECT_EQ(frames, 0);
}

TEST_F(TBoxTest, QuittingClosesTheBoxAsNoAndEndsTheApplication) {
  events = {Ev(TInputEvent::evQuit), Answer("yes")};
  EXPECT_FALSE(app.ConfirmBox(Confirm));
  EXPECT_TRUE(app.Terminated());
  EXPECT_EQ(events.size(), 1u) << "nothing is taken after the quit";

  // A new application is needed because the first is already terminated. It is given neither a
  // display nor a timer, and the box must still close.
  TApplication other{backend, text};
  events.clear();
  answerer = nullptr;  // the event source has ended
  EXPECT_FALSE(other.ConfirmBox(Confirm));
  EXPECT_TRUE(other.Terminated());
}

TEST_F(TBoxTest, AnErrorInAFrameOpensAnErrorBoxOverTheConfirmation) {
  timer.SetEnabled(true, 0);
  std::vector<std::string> seen;
  onFrame = [&] {
    if (frames == 3) throw std::runtime_error("I/O error 5");
  };
  answerer = [&](TInputEvent& e) {
    seen.push_back(app.OpenBoxText());
    // The fifth look is the second one inside the error box, so one frame has run beneath it
    // before it is answered.
    if (app.OpenBoxText() == "I/O error 5" && seen.size() == 5) {
      e = Answer("ok");
      return true;
    }
    // The eighth look is the third after the error box closed, which shows that the confirmation
    // stayed open and its frames resumed.
    if (seen.size() == 8) {
      e = Answer("yes");
      return true;
    }
    return false;
  };
  EXPECT_TRUE(app.ConfirmBox(Confirm));
  // Events are polled before each frame. Looks 1 to 3 precede frames 1 to 3, and frame 3 throws;
  // looks 4 and 5 have frame 4 between them; looks 6 to 8 enclose frames 5 and 6.
  const std::vector<std::string> expected = {Confirm, Confirm, Confirm, "I/O error 5", "I/O error 5",
                                             Confirm, Confirm, Confirm};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(frames, 6) << "frames ran beneath both boxes";
  EXPECT_EQ(app.OpenBoxText(), "");
}

TEST_F(TBoxTest, AFrameFailingEveryTickDoesNotStackErrorBoxes) {
  timer.SetEnabled(true, 0);
  int errorsShown = 0, framesInErrorBoxes = 0;
  bool failing = true;
  onFrame = [&] {
    if (app.OpenBoxText() == "broken frame") ++framesInErrorBoxes;
    if (failing) throw std::runtime_error("broken frame");
  };
  answerer = [&](TInputEvent& e) {
    if (app.OpenBoxText() == "broken frame") {
      // Each error box is answered at its first look, so this counts boxes. After the third the
      // frames stop failing, and the next look finds the confirmation again.
      if (++errorsShown == 3) failing = false;
      e = Answer("ok");
      return true;
    }
    // Waits without answering while errors are still due, so the confirmation stays open for the
    // next failing frame.
    if (errorsShown < 3) return false;
    e = Answer("no");
    return true;
  };
  EXPECT_FALSE(app.ConfirmBox(Confirm));
  EXPECT_EQ(errorsShown, 3);
  EXPECT_LE(framesInErrorBoxes, errorsShown) << "an error box stops its frames after one failure";
}

TEST_F(TBoxTest, ABoxDrawsItsPointerWhereTheMouseLastWas) {
  // The form saw the mouse at (100, 100) and then at (120, 90); the box that
  // its press opens draws its pointer at the last of them.
  TLoggingForm form(backend);
  std::vector<uint32_t> seen;  // inside the arrow at (100, 100), then at (120, 90)
  form.onKey = [&] { app.MessageBox("ファイルエラーぞぼ！"); };
  answerer = [&](TInputEvent& e) {
    // No box is open once the message box has closed, so this look ends Run. Without it the
    // application would go on waiting.
    if (app.OpenBoxText().empty()) {
      e = Ev(TInputEvent::evQuit);
      return true;
    }
    // Both points are one pixel right of and five below a pointer position, inside the arrow if
    // its tip is there. No frame runs, so the picture beside the box stays black.
    seen = {display.LastPresented().At(101, 105), display.LastPresented().At(121, 95)};
    e = Answer("ok");
    return true;
  };
  // No move is sent for (120, 90): the press alone has to update the remembered position.
  events = {Mouse(TInputEvent::evMouseMove, 100, 100), Mouse(TInputEvent::evMouseDown, 120, 90),
            Key(VK_RETURN - 1)};
  app.Run(form);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], 0u) << "not at the older place";
  EXPECT_NE(seen[1], 0u) << "at the last place the mouse was seen";
}

TEST_F(TBoxTest, APanelClosesOnAnyKeyOrPressWhileFramesRunBeneath) {
  const struct {
    const char* name;
    std::vector<TInputEvent> input;  // one a frame from the panel's second; the last closes it
    bool moved;                      // the input moves the pointer to (40, 50)
  } cases[] = {
      {"Esc", {Key(VK_ESCAPE)}, false},
      {"a letter after a move", {Mouse(TInputEvent::evMouseMove, 40, 50), Key('A')}, true},
      {"F2 again", {Key(VK_F2)}, false},
      {"right button after a move",
       {Mouse(TInputEvent::evMouseMove, 40, 50), Mouse(TInputEvent::evMouseDown, 60, 70, mbRight)}, true},
      {"script answer", {Answer("ok")}, false},
  };
  timer.SetEnabled(true, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case ends with a quit, which terminates its application for good, so the next one needs
    // a new object. It also starts without a known pointer position.
    TApplication a{backend, text};
    a.Display = &display;
    a.IdleTimer = &timer;
    TLoggingForm form(backend);
    bool known = false;
    int pointerX = -1, pointerY = -1, openFrames = 0;
    size_t sent = 0;
    form.onKey = [&] {
      // Only the first key opens the panel; a later one that reached the form would just show up
      // in the log.
      if (form.log.size() > 1) return;
      a.ShowPanel("ヘルプ", [&](TDirectDrawSurface& s, int x, int y, bool k) {
        // A marker in a colour that the frames do not use. It must be gone from the picture once
        // the panel has closed.
        s.At(300, 200) = 0x00FF00;
        pointerX = x, pointerY = y, known = k;
      });
    };
    onFrame = [&] {
      if (a.OpenBoxText() == "ヘルプ") {
        ++openFrames;
        // The first frame passes without input, so the panel is seen to stay open by itself. Two
        // inputs then go out in frames 2 and 3, giving the expected count of input size + 1.
        if (openFrames >= 2 && sent < c.input.size()) events.push_back(c.input[sent++]);
      } else if (sent == c.input.size()) {
        // Closed: the form gets input again.
        events.push_back(Mouse(TInputEvent::evMouseMove, 7, 8));
        events.push_back(Ev(TInputEvent::evQuit));
        // Moves sent past the size, so this branch queues the final move and the quit only once.
        sent = c.input.size() + 1;
      }
    };
    events = {Key(VK_RETURN - 1)};
    a.Run(form);
    EXPECT_EQ(form.log, (std::vector<std::string>{"key 12", "move 7,8"})) << "nothing reached the form meanwhile";
    EXPECT_EQ(openFrames, int(c.input.size()) + 1) << "frames ran until the closing event";
    EXPECT_EQ(known, c.moved);
    if (c.moved) {
      // The press that closes the panel is at (60, 70), but the painter is not called again after
      // it, so the last position painted is still the one from the move.
      EXPECT_EQ(std::pair(pointerX, pointerY), std::pair(40, 50)) << "the painter is told where the pointer is";
    }
    EXPECT_EQ(display.LastPresented().At(300, 200), 0x204060u) << "closed: the frames show alone";
  }
  // The callback refers to the application and counters of a finished loop pass, and the timer is
  // still enabled, so it has to be removed before another frame runs.
  onFrame = nullptr;
  events = {Ev(TInputEvent::evQuit)};
  app.ShowPanel("ヘルプ", [](TDirectDrawSurface&, int, int, bool) {});
  EXPECT_TRUE(app.Terminated()) << "quitting closes the panel and ends the application";
  EXPECT_EQ(app.OpenBoxText(), "");
}

TEST_F(TBoxTest, EachApplicationKeepsItsOwnBoxState) {
  // The pointer drawn over a box is where that application's boxes last saw
  // it; a second application (a game started again) has seen it nowhere.
  const int x = 100, y = 100;  // beside every box's panel, on the black picture
  std::vector<uint32_t> under;  // the pixel inside the pointer's arrow, per picture
  // Points answerer at one display: it samples the pixel there and then closes the box. A size of
  // 1 afterwards shows that each box was looked at exactly once.
  auto look = [&](TDXDraw& d) {
    answerer = [&](TInputEvent& e) {
      under.push_back(d.LastPresented().At(x + 1, y + 5));
      e = Answer("ok");
      return true;
    };
  };
  // The queue is served before answerer, so the box has seen the mouse at (100, 100) by the time
  // the pixel is read.
  events = {Mouse(TInputEvent::evMouseMove, x, y)};
  look(display);
  app.MessageBox("ひとつめ");
  ASSERT_EQ(under.size(), 1u);
  EXPECT_NE(under[0], 0u) << "the first application's box draws the pointer it saw";

  TDXDraw otherDisplay{backend, text};
  TApplication other{backend, text};
  other.Display = &otherDisplay;
  otherDisplay.Initialize();
  // No mouse event is queued for the second box, so a pointer at the old place could only come
  // from state shared between the applications.
  under.clear();
  look(otherDisplay);
  other.MessageBox("ふたつめ");
  ASSERT_EQ(under.size(), 1u);
  EXPECT_EQ(under[0], 0u) << "the second application's box drew a pointer it never saw";
  EXPECT_EQ(app.OpenBoxText(), "");
}

TMessageBoxView WaitView(TTextRenderer& text) { return TMessageBoxView(text, {"ムルカ２", "調べています…", TBoxIcon::None, false, true}); }

TEST_F(TBoxTest, AWaitBoxEndsWhenItsWorkIsDoneAndShowsOnlyAfterAMoment) {
  const TMessageBoxView view = WaitView(text);
  ASSERT_EQ(view.ButtonCount(), 1);
  const TBoxRect panel = view.Panel();
  // Frames are 16 ms apart; the box shows once it has waited 300 ms: the
  // first frame drawn with it is the one that starts 320 ms after opening.
  const int firstBoxFrame = int(TBoxLoop::WaitBoxDelayMs + 15) / 16 + 1;
  const struct {
    const char* what;
    int doneAtFrame;
    int boxPictures;  // pictures that showed the box
  } cases[] = {
      {"done before it was opened", 0, 0},
      {"done in a few frames", 3, 0},
      {"done just before the box would show", firstBoxFrame - 1, 0},
      {"done after the moment has passed", firstBoxFrame + 4, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The clock keeps running from case to case, so the timer starts at the present time, not at 0
    // as in the other tests.
    timer.SetEnabled(true, backend.Milliseconds());
    frames = 0;
    int boxPictures = 0, gamePictures = 0, looked = 0;
    // The text is reported as open from the first frame, even while the box itself is still held
    // back from the picture.
    onFrame = [&] { EXPECT_EQ(app.OpenBoxText(), "調べています…"); };
    auto done = [&] {
      // The picture of each frame, once.
      if (frames > looked) {
        looked = frames;
        const uint32_t pixel = display.LastPresented().At(MidX(panel), panel.y + 40);
        if (pixel == 0xC0C0C0u) ++boxPictures;
        else if (pixel == 0x204060u) ++gamePictures;
      }
      return frames >= c.doneAtFrame;
    };
    EXPECT_TRUE(app.WaitBox("調べています…", done));
    EXPECT_EQ(frames, c.doneAtFrame) << "frames ran while it waited, and it ended at once";
    EXPECT_EQ(boxPictures, c.boxPictures);
    // The sum also fails if the condition was not asked after every frame, since that picture
    // would go uncounted.
    EXPECT_EQ(gamePictures + boxPictures, c.doneAtFrame) << "every picture showed the game or the box";
    EXPECT_EQ(app.OpenBoxText(), "");
  }
}

TEST_F(TBoxTest, AWaitBoxIsCancelledByItsButtonEscOrQuitting) {
  const TMessageBoxView view = WaitView(text);
  const TBoxRect cancel = view.ButtonRect(0);
  const auto click = Mouse(TInputEvent::evMouseDown, MidX(cancel), MidY(cancel));
  // Frame 30 is 480 ms in, past the delay, and frame 2 is only 32 ms in. Esc works at both times,
  // but a click counts only once the button can be seen.
  const struct {
    const char* what;
    int atFrame;
    std::vector<TInputEvent> input;
    bool cancelled;
  } cases[] = {
      {"Esc before the box shows", 2, {Key(VK_ESCAPE)}, true},
      {"Esc", 30, {Key(VK_ESCAPE)}, true},
      {"Enter presses Cancel, the only button", 30, {Key(VK_RETURN)}, true},
      {"a click on Cancel", 30, {click}, true},
      {"a script's answer", 30, {Answer("ok")}, true},
      {"a click where Cancel will be, before it is drawn", 2, {click}, false},
      {"keys the box ignores", 30, {Key('A'), Key(VK_Y)}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    timer.SetEnabled(true, backend.Milliseconds());
    frames = 0;
    onFrame = [&] {
      if (frames == c.atFrame) events.assign(c.input.begin(), c.input.end());
    };
    // The work finishes at frame 60 if nothing cancels it, so ignored input shows up as a true
    // result and exactly 60 frames.
    const bool done = app.WaitBox("調べています…", [&] { return frames >= 60; });
    EXPECT_EQ(done, !c.cancelled);
    EXPECT_EQ(frames, c.cancelled ? c.atFrame : 60);
    EXPECT_FALSE(app.Terminated());
  }
  events = {Ev(TInputEvent::evQuit)};
  // The work never finishes here, so only the quit can end the wait. It reports false, as a cancel
  // does, but also terminates the application.
  EXPECT_FALSE(app.WaitBox("調べています…", [] { return false; }));
  EXPECT_TRUE(app.Terminated());
}

}  // namespace
