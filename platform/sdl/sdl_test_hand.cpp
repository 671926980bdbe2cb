/*
 * Builds SDL input by two routes. Finger and mouse events are filled in by hand and put straight
 * on SDL's queue, while the pad sets the state of a virtual joystick, from which SDL makes its own
 * events at its next joystick update. A test therefore has to let SDL pump events before a button
 * or stick change can be seen.
 */
#include "platform/sdl/sdl_test_hand.h"

#include <SDL.h>

#include "platform/sdl/sdl_pad_buttons.h"

namespace SdlTestHand {

namespace {

std::string Push(SDL_Event& e) { return SDL_PushEvent(&e) == 1 ? std::string() : std::string(SDL_GetError()); }

SDL_GameControllerButton SdlButton(TPadButton button) {
  for (const auto& [sdlButton, padButton] : SdlPadButtons)
    if (padButton == button) return sdlButton;
  return SDL_CONTROLLER_BUTTON_INVALID;
}

}  // namespace

std::string PushFinger(TFinger kind, float x, float y) {
  SDL_Event e;
  SDL_zero(e);
  e.type = kind == TFinger::Down ? SDL_FINGERDOWN : SDL_FINGERMOTION;
  // Down and Motion carry the same touch and finger ids, so a motion reads as the same finger
  // moving on.
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 1;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return Push(e);
}

std::string PushMouseDown(bool fromTouch, int x, int y) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_MOUSEBUTTONDOWN;
  // SDL marks the mouse events it makes from touches with this id; a receiver can tell them from a
  // real mouse by it alone.
  e.button.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  return Push(e);
}

std::string PushMouseMotion(bool fromTouch) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_MOUSEMOTION;
  e.motion.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
  return Push(e);
}

TVirtualPad::TVirtualPad() {
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // With the full counts declared, SDL's controller button and axis numbers serve directly as the
  // joystick's own indexes, which Button and Stick rely on.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  index_ = SDL_JoystickAttachVirtualEx(&desc);
  if (index_ < 0) {
    error_ = SDL_GetError();
    return;
  }
  joystick_ = SDL_JoystickOpen(index_);
  if (!joystick_) error_ = SDL_GetError();
}

TVirtualPad::~TVirtualPad() {
  if (joystick_) SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
}

bool TVirtualPad::OpenedAsController() const {
  // SDL finds a controller by instance id only once it has been opened as one; the constructor
  // opens just the plain joystick, so a hit here comes from other code.
  return joystick_ &&
         SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(static_cast<SDL_Joystick*>(joystick_))) != nullptr;
}

void TVirtualPad::Button(TPadButton button, bool down) {
  SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(joystick_), SdlButton(button), down ? 1 : 0);
}

void TVirtualPad::Stick(bool vertical, int value) {
  SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(joystick_),
                             vertical ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_LEFTX, Sint16(value));
}

}  // namespace SdlTestHand
