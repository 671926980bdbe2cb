// The modal loop of the confirmation, message and error boxes.
#include "platform/box_loop.h"

#include <deque>
#include <optional>
#include <vector>

#include "platform/application.h"
#include "platform/backend.h"
#include "platform/timer.h"

namespace {

// Runs the modal loops of boxes and panels and keeps the stack of painters drawn over the picture.
// A TOpenBox publishes the box's text and, once shown, its painter, and takes both back when the
// loop is left; Spin alternates between queued events and idle steps until the caller's done
// holds. The stack, the pointer position and the error queue live in the application's modal
// state, so nested boxes share them. The display's painter refers to that stack rather than
// copying it, so the stack must stay alive while the overlay is installed.
void InstallOverlays(TApplication& app, std::vector<TDXDraw::TOverlay>& overlays) {
  if (!app.Display) return;
  if (overlays.empty()) {
    app.Display->SetOverlay(nullptr);
    return;
  }
  app.Display->SetOverlay([&overlays](TDirectDrawSurface& surface) {
    for (auto& painter : overlays) painter(surface);
  });
}

// Keeps the box's traces (text, overlay) only while its loop runs, also
// when an error leaves the loop. The overlay goes up with Show.
class TOpenBox {
 public:
  // Saves the current text before replacing it, so a box opened over another gives the outer box's
  // text back when it closes.
  TOpenBox(TApplication& app, std::string& boxText, const std::string& text, TDXDraw::TOverlay painter)
      : app_(app), boxText_(boxText), saved_(boxText), painter_(std::move(painter)) {
    boxText_ = text;
  }
  ~TOpenBox() {
    // A wait box may end before it was ever drawn; popping then would remove the painter of the
    // box beneath.
    if (shown_) TBoxLoop::PopOverlay(app_);
    boxText_ = saved_;
  }
  void Show() {
    // The painter is moved out below, so a second push would install an empty one.
    if (shown_) return;
    shown_ = true;
    TBoxLoop::PushOverlay(app_, std::move(painter_));
  }
  bool Shown() const { return shown_; }
  TOpenBox(const TOpenBox&) = delete;
  TOpenBox& operator=(const TOpenBox&) = delete;

 private:
  TApplication& app_;
  std::string& boxText_;
  std::string saved_;
  TDXDraw::TOverlay painter_;
  bool shown_ = false;
};

}  // namespace

TBoxPointer& TBoxLoop::Pointer(TApplication& app) { return app.modal_->Pointer; }

void TBoxLoop::PushOverlay(TApplication& app, TDXDraw::TOverlay painter) {
  app.modal_->Overlays.push_back(std::move(painter));
  InstallOverlays(app, app.modal_->Overlays);
}

void TBoxLoop::PopOverlay(TApplication& app) {
  auto& overlays = app.modal_->Overlays;
  if (!overlays.empty()) overlays.pop_back();
  InstallOverlays(app, overlays);
}

// True when the idle timer will present pictures by itself: it exists, is enabled, and the
// application is active or the timer does not care about that.
bool TBoxLoop::FramesRunning(TApplication& app) {
  const TDXTimer* timer = app.IdleTimer;
  return timer && timer->Enabled() && (app.active_ || !timer->ActiveOnly);
}

void TBoxLoop::RepaintIfNoFrames(TApplication& app) {
  if (app.Display && !FramesRunning(app)) app.Display->Repaint();
}

// Applies an event's common effects and reports its kind. Quit is reported after Terminate has
// been called, so the caller has only to leave its loop.
TBoxLoop::TShared TBoxLoop::HandleShared(TApplication& app, const TInputEvent& e) {
  switch (e.Kind) {
    case TInputEvent::evMouseMove:
    case TInputEvent::evMouseDown:
      Pointer(app) = {e.X, e.Y, true};
      return TShared::Pointer;
    case TInputEvent::evActivate:
    case TInputEvent::evDeactivate:
      app.Dispatch(e);
      return TShared::Activation;
    case TInputEvent::evQuit:
      app.Terminate();
      return TShared::Quit;
    default:
      return TShared::Other;
  }
}

TBoxAnswer TBoxLoop::Run(TApplication& app, const TBoxContent& content, const std::function<bool()>& done) {
  TMessageBoxView view(app.text_, content);
  const int defaultButton = 0;  // Yes or OK
  // The last button is the refusing one; on a box with a single button it is also the default,
  // index 0.
  const int cancelButton = view.ButtonCount() - 1;  // No or OK
  int focus = defaultButton;
  int hot = -1;
  TBoxPointer& pointer = Pointer(app);
  // The painter reads hot, focus and pointer by reference, so a change shows at the next paint
  // without installing it again. They are declared before open, so the painter is removed before
  // they go.
  TOpenBox open(app, app.boxText_, content.Text, [&](TDirectDrawSurface& surface) {
    view.Paint(surface, hot, focus);
    if (pointer.Known) DrawBoxPointer(surface, pointer.X, pointer.Y);
  });

  std::optional<TBoxAnswer> answer;
  auto press = [&](int button) { answer = view.ButtonAnswer(button); };
  // A button not yet drawn cannot be hit.
  auto buttonAt = [&](int x, int y) { return open.Shown() ? view.ButtonAt(x, y) : -1; };
  auto handle = [&](const TInputEvent& raw) {
    const TInputEvent e = PadAsKey(raw);
    // A quit answers as the cancel button does, after HandleShared has terminated the application;
    // the switch then ignores it.
    if (HandleShared(app, e) == TShared::Quit) press(cancelButton);
    switch (e.Kind) {
      case TInputEvent::evMouseMove:
        hot = buttonAt(e.X, e.Y);
        break;
      case TInputEvent::evMouseDown:
        hot = buttonAt(e.X, e.Y);
        if (e.Button == mbLeft && hot >= 0) press(hot);
        break;
      // Arrow keys wrap round: with two buttons, Left from 0 gives (0 + 2 - 1) % 2 = 1. Y and N
      // count only on a yes/no box.
      case TInputEvent::evKeyDown:
        if (e.Key == VK_RETURN || e.Key == VK_SPACE) press(focus);
        else if (e.Key == VK_ESCAPE) press(cancelButton);
        else if (content.YesNo && e.Key == VK_Y) answer = TBoxAnswer::Yes;
        else if (content.YesNo && e.Key == VK_N) answer = TBoxAnswer::No;
        else if (e.Key == VK_LEFT) focus = (focus + view.ButtonCount() - 1) % view.ButtonCount();
        else if (e.Key == VK_RIGHT || e.Key == VK_TAB) focus = (focus + 1) % view.ButtonCount();
        break;
      // On a yes/no box a text other than yes, no or ok is ignored and the box stays open.
      case TInputEvent::evBoxAnswer:
        // The script's answer; on a box with one button any answer is
        // that button.
        if (!content.YesNo) press(defaultButton);
        else if (e.Text == "yes") answer = TBoxAnswer::Yes;
        else if (e.Text == "no") answer = TBoxAnswer::No;
        else if (e.Text == "ok") press(defaultButton);
        break;
      default:
        break;
    }
  };

  const uint32_t opened = app.backend_.Milliseconds();
  auto showWhenDue = [&] {
    // Without done the box appears at once. The unsigned subtraction survives a wrap of the clock:
    // opened at 4294967200 and read at 104, 200 ms have passed.
    if (open.Shown() || (done && app.backend_.Milliseconds() - opened < WaitBoxDelayMs)) return;
    open.Show();
    // Lights the button under a pointer that is already resting there, since no move event may
    // follow.
    if (pointer.Known) hot = view.ButtonAt(pointer.X, pointer.Y);
  };
  showWhenDue();
  // The condition does more than test: on each pass it polls done and shows the box when due. An
  // answer already given by the player is not overwritten by done.
  Spin(app, content.Icon == TBoxIcon::Error, [&] {
    if (!answer && done && done()) answer = TBoxAnswer::Ok;
    if (!answer) showWhenDue();
    return answer.has_value();
  }, handle);
  // Spin returns normally only once answer holds a value, so it can be read without a check.
  return *answer;
}

void TBoxLoop::Spin(TApplication& app, bool isErrorBox, const std::function<bool()>& done,
                    const std::function<void(const TInputEvent&)>& handle) {
  RepaintIfNoFrames(app);
  const TModalState& modal = *app.modal_;
  while (!done()) {
    TInputEvent event;
    // Queued events are handled before an idle step runs, so input does not wait behind frames.
    if (app.backend_.PollEvent(event)) {
      handle(event);
    } else if (!(isErrorBox && modal.FramesHalted)) {
      // The frame run here may itself fail and call ShowError, which sets FramesHalted; the next
      // pass then sees the flag and waits for events instead.
      app.Idle();
      continue;
    } else {
      // An ended event source becomes a quit, so the loop cannot wait for ever on nothing.
      if (!app.backend_.WaitEvent(event)) event.Kind = TInputEvent::evQuit;
      handle(event);
    }
    // Shows a changed focus or highlight when no timer will. Skipped once done, as the box is
    // about to go.
    if (!done()) RepaintIfNoFrames(app);
  }
}

void TBoxLoop::RunPanel(TApplication& app, const std::string& name, const TApplication::TPanelPainter& painter,
                        const TApplication::TPanelKey& key) {
  TBoxPointer& pointer = Pointer(app);
  TOpenBox open(app, app.boxText_, name, [&](TDirectDrawSurface& surface) {
    painter(surface, pointer.X, pointer.Y, pointer.Known);
  });
  open.Show();
  bool closed = false;
  // Events arrive unconverted, so a controller button closes the panel directly and is never
  // offered to key.
  Spin(app, false, [&] { return closed; }, [&](const TInputEvent& e) {
    // Any key, press or script answer closes it, as a quit does, but a key
    // the panel's owner takes.
    if (e.Kind == TInputEvent::evKeyDown && key) {
      // A returned text means the owner took the key: it becomes the open box's text and the panel
      // stays. No value lets the key close the panel. The text from before the panel is still
      // restored at the end.
      if (const std::optional<std::string> renamed = key(e.Key, e.Shift)) {
        app.boxText_ = *renamed;
        RepaintIfNoFrames(app);
        return;
      }
    }
    const bool quit = HandleShared(app, e) == TShared::Quit;
    closed = quit || e.Kind == TInputEvent::evMouseDown || e.Kind == TInputEvent::evKeyDown ||
             e.Kind == TInputEvent::evPadDown || e.Kind == TInputEvent::evBoxAnswer;
  });
}

// The converted event carries only a kind and a key, with other fields at their defaults. Buttons
// without a key equivalent come back unchanged, still as evPadDown.
TInputEvent TBoxLoop::PadAsKey(const TInputEvent& event) {
  if (event.Kind != TInputEvent::evPadDown) return event;
  TInputEvent key;
  switch (event.Pad) {
    case pbA: key.Key = VK_RETURN; break;
    case pbB: key.Key = VK_ESCAPE; break;
    case pbUp: key.Key = VK_UP; break;
    case pbDown: key.Key = VK_DOWN; break;
    case pbLeft: key.Key = VK_LEFT; break;
    case pbRight: key.Key = VK_RIGHT; break;
    default: return event;
  }
  key.Kind = TInputEvent::evKeyDown;
  return key;
}

void TBoxLoop::ShowError(TApplication& app, const std::string& text) {
  TModalState& boxes = *app.modal_;
  // Reached when a frame beneath an open error box fails. The text is queued and the call returns
  // at once, without waiting for the player.
  if (boxes.OpenErrorBoxes > 0) {
    boxes.WaitingErrors.push_back(text);
    boxes.FramesHalted = true;
    return;
  }
  // Undoes the count and the halt on every way out, exceptions included; a count left above zero
  // would make later errors queue with no box to show them.
  struct TOpenCount {
    TModalState& boxes;
    explicit TOpenCount(TModalState& b) : boxes(b) { ++boxes.OpenErrorBoxes; }
    ~TOpenCount() {
      --boxes.OpenErrorBoxes;
      boxes.FramesHalted = false;
    }
  } counted(boxes);
  std::string next = text;
  for (;;) {
    // Each box in turn lets frames run again; if the next frame fails as well, its text joins the
    // queue and halts them once more.
    boxes.FramesHalted = false;
    Run(app, {app.Title, next, TBoxIcon::Error, false});
    // After a quit the remaining texts are dropped rather than shown one by one.
    if (boxes.WaitingErrors.empty() || app.Terminated()) break;
    next = boxes.WaitingErrors.front();
    boxes.WaitingErrors.pop_front();
  }
  boxes.WaitingErrors.clear();
}
