// The message loop: events to the form, an idle step (a frame) when the queue
// is empty, every escaping error shown in the error box.
#include "platform/application.h"

#include <exception>

#include "platform/backend.h"
#include "platform/box_loop.h"
#include "platform/form.h"
#include "platform/timer.h"
#include "platform/translation.h"

TApplication::TApplication(TBackend& backend, TTextRenderer& text)
    : backend_(backend), text_(text), modal_(std::make_unique<TModalState>()) {}

TApplication::~TApplication() = default;

void TApplication::Run(TDXForm& form) {
  form_ = &form;
  while (!terminated_) {
    try {
      TInputEvent event;
      if (backend_.PollEvent(event))
        Dispatch(event);
      else
        Idle();
    } catch (...) {
      ReportException();
    }
  }
  try {
    form.DoDestroy();
  } catch (...) {
    ReportException();
  }
  form_ = nullptr;
}

void TApplication::Idle() {
  if (IdleTimer && IdleTimer->Enabled() && (active_ || !IdleTimer->ActiveOnly)) {
    try {
      IdleTimer->Tick(backend_.Milliseconds());
    } catch (...) {
      ReportException();
    }
    return;
  }
  // Nothing to run: sleep until the next event instead of spinning.
  TInputEvent event;
  if (!backend_.WaitEvent(event)) {
    event = TInputEvent{};
    event.Kind = TInputEvent::evQuit;
  }
  if (!boxText_.empty() || dialogOpen_) {
    // An open box's loop called us: the event is its to handle, never the form's.
    backend_.PutBack(event);
    return;
  }
  Dispatch(event);
}

void TApplication::Dispatch(const TInputEvent& event) {
  switch (event.Kind) {
    case TInputEvent::evMouseMove:
      modal_->Pointer = {event.X, event.Y, true};  // a box opened next starts its pointer here
      if (form_) form_->DoMouseMove(event.Shift, event.X, event.Y);
      break;
    case TInputEvent::evMouseDown:
      modal_->Pointer = {event.X, event.Y, true};
      if (form_) form_->DoMouseDown(event.Button, event.Shift, event.X, event.Y);
      break;
    case TInputEvent::evKeyDown:
      if (form_) {
        uint16_t key = event.Key;
        form_->DoKeyDown(key, event.Shift);
      }
      break;
    case TInputEvent::evPaste:
      if (form_) form_->DoPaste(event.Text);
      break;
    case TInputEvent::evOpen:
      if (form_) form_->DoOpen(event.Text);
      break;
    case TInputEvent::evPadDown:
      if (form_) form_->DoPadDown(event.Pad);
      break;
    case TInputEvent::evActivate:
      if (!active_) {
        active_ = true;
        if (IdleTimer) IdleTimer->Reactivated(backend_.Milliseconds());
      }
      break;
    case TInputEvent::evDeactivate:
      active_ = false;
      break;
    case TInputEvent::evQuit:
      terminated_ = true;
      break;
    default:  // text and scripted answers mean something only to an open box
      break;
  }
}

void TApplication::ReportException() {
  try {
    throw;
  } catch (const std::exception& e) {
    ShowError(e.what());
  } catch (...) {
    ShowError(_("不明なエラーが発生しました"));
  }
}
