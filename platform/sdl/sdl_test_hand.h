// A test's hand on the real SDL backend: a finger on the window, SDL's own
// mouse events, a virtual game controller; so the backend's tests drive it
// through SDL's queue without seeing SDL themselves.
#pragma once
#include <string>

#include "platform/events.h"

namespace SdlTestHand {

enum class TFinger { Down, Motion };

// A finger at a fraction of the window (0..1 each way). Each push returns
// SDL's error, empty when queued.
std::string PushFinger(TFinger kind, float x, float y);
// SDL's mouse events: those SDL makes of a touch (fromTouch) or a real
// mouse's; a left press at window point (x, y), one click.
std::string PushMouseDown(bool fromTouch, int x, int y);
std::string PushMouseMotion(bool fromTouch);

// A game controller attached as a virtual joystick; unplugged when destroyed.
class TVirtualPad {
 public:
  TVirtualPad();
  ~TVirtualPad();
  TVirtualPad(const TVirtualPad&) = delete;
  TVirtualPad& operator=(const TVirtualPad&) = delete;
  // Empty when attached; SDL's reason otherwise.
  const std::string& Error() const { return error_; }
  // Whether the game has opened it as a game controller.
  bool OpenedAsController() const;
  void Button(TPadButton button, bool down);
  // The left stick, -32767..32767 along one axis.
  void Stick(bool vertical, int value);

 private:
  void* joystick_ = nullptr;
  int index_ = -1;
  std::string error_;
};

}  // namespace SdlTestHand
