// The application: title, the message loop with its idle step, the boxes
// drawn inside the game's window, and the file dialogs.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/events.h"

class TBackend;
class TDirectDrawSurface;
class TDXDraw;
class TDXForm;
class TDXTimer;
class TTextRenderer;
struct TModalState;
class TFileDialogModel;

class TApplication {
 public:
  TApplication(TBackend& backend, TTextRenderer& text);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  std::string Title;
  TBackend& Backend() { return backend_; }
  TTextRenderer& Text() { return text_; }

  // The display the boxes are drawn over and the timer that the idle step
  // ticks; both set by the form when it is built.
  TDXDraw* Display = nullptr;
  TDXTimer* IdleTimer = nullptr;

  // Runs the message loop: each event is dispatched to the form; when the
  // queue is empty one idle step runs. Ends after Terminate or evQuit, then
  // calls the form's DoDestroy. An exception from a handler or a frame is
  // shown in the error box and the loop goes on.
  void Run(TDXForm& form);
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  bool Active() const { return active_; }

  // One idle step: a timer tick when the timer is enabled (and the
  // application active, with ActiveOnly). When no timer runs, waits for the
  // next event instead of spinning.
  void Idle();

  // Modal boxes. Each runs its own loop that keeps calling Idle, so frames go
  // on beneath it; the game's handlers get no input meanwhile. Mouse and
  // Enter/Esc/Y/N answer it. ConfirmBox: question icon, Yes and No; true on
  // Yes. MessageBox: the title as caption, no icon, OK. ShowError: error
  // icon, the title as caption, the text.
  bool ConfirmBox(const std::string& text);
  void MessageBox(const std::string& text);
  // WaitBox: while done() is false, frames go on and, after a moment, a box
  // with the text and a Cancel button shows that the program is busy. True
  // once done() holds; false when the player cancelled (Cancel, Esc) first.
  bool WaitBox(const std::string& text, const std::function<bool()>& done);
  void ShowError(const std::string& text);
  // A picture of the caller's over the frames until any key or press: the
  // painter gets the surface and where the pointer is (known: seen at all).
  using TPanelPainter = std::function<void(TDirectDrawSurface& surface, int pointerX, int pointerY, bool known)>;
  // key, when given, sees each key first: a key it takes keeps the panel
  // open, under the name it returns (the panel may have changed).
  using TPanelKey = std::function<std::optional<std::string>(uint16_t key, TShiftState shift)>;
  void ShowPanel(const std::string& name, const TPanelPainter& painter, const TPanelKey& key = {});
  // The text of the open box, empty when none.
  const std::string& OpenBoxText() const { return boxText_; }

  // Modal file dialogs, drawn in the window; no frames run while open.
  // Filter is "description|*.ext"; DefaultExt (save only) is appended when
  // the typed name has no extension. Start in the current directory. On OK,
  // fileName is the chosen full path and the result is true.
  bool OpenFileDialog(const std::string& filter, std::string& fileName);
  bool SaveFileDialog(const std::string& filter, const std::string& defaultExt,
                      std::string& fileName);
  bool DialogOpen() const { return dialogOpen_; }
  // What the open file dialog shows (its folder, entries, name field); null
  // when none is open. For drivers that act as a player would.
  const TFileDialogModel* OpenDialogModel() const { return dialogModel_; }

 private:
  friend class TBoxLoop;
  TBackend& backend_;
  TTextRenderer& text_;
  TDXForm* form_ = nullptr;
  bool terminated_ = false;
  bool active_ = true;
  std::string boxText_;
  bool dialogOpen_ = false;
  const TFileDialogModel* dialogModel_ = nullptr;
  // What the open boxes and dialogs share (platform/box_loop.h).
  std::unique_ptr<TModalState> modal_;
  void Dispatch(const TInputEvent& event);
  void ReportException();
};
