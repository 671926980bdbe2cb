// The modal loops of the boxes drawn in the game's window, and the overlay
// stack they share with the file dialogs. A friend of TApplication.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/box_message.h"
#include "platform/display.h"
#include "platform/events.h"

class TApplication;

// Where the pointer was last seen by a box or dialog; they draw their own
// arrow there (the game hides the system pointer).
struct TBoxPointer {
  int X = 0, Y = 0;
  bool Known = false;
};

// What the open boxes and dialogs of one application share; each
// application has its own.
struct TModalState {
  // Painters over the presented picture, the innermost box last.
  std::vector<TDXDraw::TOverlay> Overlays;
  // Error boxes: how many are open, and the texts waiting their turn.
  int OpenErrorBoxes = 0;
  bool FramesHalted = false;
  std::deque<std::string> WaitingErrors;
  TBoxPointer Pointer;
};

class TBoxLoop {
 public:
  // Shows one box and runs its loop until it is answered. Frames go on
  // beneath it through the application's idle step; the form gets no input.
  // evQuit (or an ended event source) answers No/OK and terminates the
  // application. Called by ConfirmBox, MessageBox, WaitBox and ShowError.
  // With `done` (a wait box) the loop also ends, answered Ok, as soon as
  // done() holds; the box is drawn only once it has waited WaitBoxDelayMs,
  // so a short wait shows nothing.
  static TBoxAnswer Run(TApplication& app, const TBoxContent& content, const std::function<bool()>& done = {});
  static constexpr uint32_t WaitBoxDelayMs = 300;

  // A panel the caller paints over the frames (the game's help), open until
  // any key, press or script answer. Frames go on beneath as under a box and
  // the form gets no input; name is the open box's text meanwhile.
  static void RunPanel(TApplication& app, const std::string& name, const TApplication::TPanelPainter& painter,
                       const TApplication::TPanelKey& key);

  // The error box: a frame that fails while an error box is open would open
  // box after box inside each other; instead its text waits its turn and the
  // open box stops running frames until it is closed.
  static void ShowError(TApplication& app, const std::string& text);

  // Paints over every presented picture until the matching Pop; painters
  // stack, so a box over a box shows both. May be called with no display.
  static void PushOverlay(TApplication& app, TDXDraw::TOverlay painter);

  // How boxes and file dialogs read a game controller: A as Enter, B as
  // Esc, the d-pad as the arrow keys; any other event as it is.
  static TInputEvent PadAsKey(const TInputEvent& event);
  static void PopOverlay(TApplication& app);

  // Presents the box or dialog now when no frame will (no display: nothing).
  static void RepaintIfNoFrames(TApplication& app);
  static bool FramesRunning(TApplication& app);
  // What every box, panel and dialog does alike with an event: a move or a
  // press puts the pointer there; activation changes go on to the
  // application, and a quit terminates it. Says which kind the event was;
  // the caller still handles a move or press for itself, and ends its loop
  // on Quit.
  enum class TShared { Other, Pointer, Activation, Quit };
  static TShared HandleShared(TApplication& app, const TInputEvent& event);

  static TBoxPointer& Pointer(TApplication& app);

 private:
  // The loop of a box: events to handle, idle steps (frames) between them,
  // until done; an error box whose frames halted only waits for events.
  static void Spin(TApplication& app, bool isErrorBox, const std::function<bool()>& done,
                   const std::function<void(const TInputEvent&)>& handle);
};
