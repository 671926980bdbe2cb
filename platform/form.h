// The main window's base: the handlers the message loop dispatches to, the
// border style and the window placement kept around the full-screen switch.
#pragma once
#include <cstdint>
#include <string>

#include "platform/events.h"

class TBackend;

enum TFormBorderStyle { bsNone, bsSingle };

class TDXForm {
 public:
  explicit TDXForm(TBackend& backend) : backend_(backend) {}
  virtual ~TDXForm() = default;

  TFormBorderStyle BorderStyle = bsSingle;

  // Remembers the window's position, size and state.
  void StoreWindow();
  // Applies and forgets a remembered placement; nothing when none.
  void RestoreWindow();

  // Called by the message loop, one event at a time, never during a frame.
  virtual void DoMouseMove(TShiftState shift, int x, int y) = 0;
  virtual void DoMouseDown(TMouseButton button, TShiftState shift, int x, int y) = 0;
  virtual void DoKeyDown(uint16_t& key, TShiftState shift) = 0;
  // A paste (evPaste) and a stage to open (evOpen); nothing by default.
  virtual void DoPaste(const std::string& /*text*/) {}
  virtual void DoOpen(const std::string& /*what*/) {}
  // A game controller's button; a window that takes no pad ignores it.
  virtual void DoPadDown(TPadButton) {}
  // The window is being destroyed (end of the message loop).
  virtual void DoDestroy() = 0;

 protected:
  TBackend& backend_;
};
