// The SDL window: a streaming 640x480 texture scaled into it, vsync or
// paced presents, and SDL events translated to the game's input events.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/errors.h"
#include "platform/sdl/sdl_pad_buttons.h"
#include "platform/translation.h"

namespace {

TShiftState ShiftOf(uint16_t mod) {
  TShiftState s;
  s.Shift = (mod & KMOD_SHIFT) != 0;
  s.Alt = (mod & KMOD_ALT) != 0;
  s.Ctrl = (mod & KMOD_CTRL) != 0;
  return s;
}

}  // namespace

TSdlBackend::TSdlBackend() {
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("SDL cannot start: ") + SDL_GetError());
  StartPads();
}

TSdlBackend::~TSdlBackend() {
  for (void* pad : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  CloseAudio();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

uint32_t TSdlBackend::Milliseconds() { return SDL_GetTicks(); }

// ---- Display ----

void TSdlBackend::MakeWindow(bool fullScreen) {
  if (!videoStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw EDXDrawError(SDL_GetError());
    videoStarted_ = true;
    SDL_StopTextInput();  // typed text only while a name field asks for it
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  SDL_Rect r{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), ScreenWidth, ScreenHeight};
  if (fullScreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_GetDisplayBounds(0, &r);  // already the desktop's size where no window manager obliges
  }
  window_ = SDL_CreateWindow(title_.c_str(), r.x, r.y, r.w, r.h, flags);
  if (!window_) throw EDXDrawError(SDL_GetError());
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 ScreenWidth, ScreenHeight);
  if (!renderer_ || !texture_) {
    const std::string why = SDL_GetError();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    throw EDXDrawError(why);
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);  // pixels stay square and sharp
  SDL_SetWindowMinimumSize(window_, ScreenWidth / 4, ScreenHeight / 4);
  fullScreen_ = fullScreen;
  SDL_ShowCursor(cursorHidden_ ? SDL_DISABLE : SDL_ENABLE);
}

void TSdlBackend::OpenDisplay(bool fullScreen) {
  if (!window_) {
    MakeWindow(fullScreen);
  } else if (fullScreen != fullScreen_) {
    // The window itself is sized too, so the picture fits also where no
    // window manager carries out the full-screen request.
    if (fullScreen) {
      SDL_Rect r;
      if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &r) == 0) {
        SDL_SetWindowPosition(window_, r.x, r.y);
        SDL_SetWindowSize(window_, r.w, r.h);
      }
    }
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
      throw EDXDrawError(SDL_GetError());
    fullScreen_ = fullScreen;
    if (!fullScreen && !hasPending_) {
      SDL_SetWindowSize(window_, ScreenWidth, ScreenHeight);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  if (!fullScreen_ && hasPending_) {
    ApplyPlacement(pending_);
    hasPending_ = false;
  }
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

void TSdlBackend::CloseDisplay() {
  // Nothing to do: the window stays, showing the last picture, so a
  // full-screen switch does not flash a new window and a box can still be
  // drawn.
}

bool TSdlBackend::ScreenAvailable() {
  if (!window_) return false;
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
    // No present paces the loop while nothing is shown: wait a frame here.
    SDL_Delay(16);
    return false;
  }
  return true;
}

void TSdlBackend::Present(const TDirectDrawSurface& picture) {
  if (!window_) {  // a box shown before any display opened (it failed)
    MakeWindow(false);
    SDL_ShowWindow(window_);
  }
  SDL_UpdateTexture(texture_, nullptr, picture.Pixels(), picture.Width() * 4);
  ShowPicture();
  presentLog_.Presented();
  ++presents_;
  StartLoadingMusic();
  PaceToRefresh();
}

void TSdlBackend::ShowPicture() {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  picture_ = PlacePicture(ow, oh);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dst{picture_.X, picture_.Y, picture_.W, picture_.H};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

void TSdlBackend::PaceToRefresh() {
  // With a working vsync the present already waited about one refresh
  // period. Where it returned early (no vsync: Xvfb, software), sleep to one
  // period after the previous present, so the loop never spins a core. The
  // presents keep to that schedule (not to when a sleep happened to end):
  // the rate is the refresh rate, not a little above it as whole
  // milliseconds of sleep would make it.
  int hz = 60;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    hz = mode.refresh_rate;
  const auto period = std::chrono::steady_clock::duration(std::chrono::seconds(1)) / hz;
  const auto now = std::chrono::steady_clock::now();
  if (lastPresent_.time_since_epoch().count() != 0 && now - lastPresent_ < period * 3 / 4) {
    lastPresent_ += period;
    std::this_thread::sleep_until(lastPresent_);
  } else {
    lastPresent_ = now;  // late, or the first present: a new schedule from here
  }
}

void TSdlBackend::SetCursorHidden(bool hidden) {
  cursorHidden_ = hidden;
  if (videoStarted_) SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
}

void TSdlBackend::SetWindowTitle(const std::string& title) {
  title_ = title;
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void TSdlBackend::StoreWindowPlacement() {
  if (!window_ || fullScreen_) return;  // only a window has a placement to keep
  const Uint32 flags = SDL_GetWindowFlags(window_);
  stored_.Maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  if (stored_.Maximized) SDL_RestoreWindow(window_);  // read the normal size
  SDL_GetWindowPosition(window_, &stored_.X, &stored_.Y);
  SDL_GetWindowSize(window_, &stored_.W, &stored_.H);
  if (stored_.Maximized) SDL_MaximizeWindow(window_);
  hasStored_ = true;
}

bool TSdlBackend::RestoreWindowPlacement() {
  if (!hasStored_) return false;
  hasStored_ = false;
  if (window_ && !fullScreen_) {
    ApplyPlacement(stored_);
  } else {
    pending_ = stored_;
    hasPending_ = true;
  }
  return true;
}

void TSdlBackend::ApplyPlacement(const TPlacement& p) {
  SDL_RestoreWindow(window_);
  SDL_SetWindowSize(window_, p.W, p.H);
  SDL_SetWindowPosition(window_, p.X, p.Y);
  if (p.Maximized) SDL_MaximizeWindow(window_);
}

void TSdlBackend::SetTextInput(bool on) {
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

// ---- Events ----

bool TSdlBackend::PollEvent(TInputEvent& event) {
  if (TakeHeld(event) || TakeTapPress(event)) return true;
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl))
    if (Translate(sdl, event)) return true;
  return PadRepeat(event);
}

bool TSdlBackend::WaitEvent(TInputEvent& event) {
  if (TakeHeld(event)) return true;
  SDL_Event sdl;
  for (;;) {
    if (TakeTapPress(event) || PadRepeat(event)) return true;
    if (heldDirection_ >= 0 || tapPending_) {
      // Wake for the held direction's next repeat, or the tap's press.
      const uint32_t due = tapPending_ && (heldDirection_ < 0 || int(tapDue_ - nextRepeat_) < 0) ? tapDue_ : nextRepeat_;
      const int wait = int(due - SDL_GetTicks());
      if (SDL_WaitEventTimeout(&sdl, wait > 0 ? wait : 1) && Translate(sdl, event)) return true;
      continue;
    }
    if (!SDL_WaitEvent(&sdl)) return false;
    if (Translate(sdl, event)) return true;
  }
}

// ---- Touch ----

bool TSdlBackend::TranslateTouch(const SDL_Event& sdl, TInputEvent& event) {
  if (!renderer_) return false;
  // A finger's place is a fraction of the window.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  event.Kind = TInputEvent::evMouseMove;
  ToSurface(int(sdl.tfinger.x * float(ww)), int(sdl.tfinger.y * float(wh)), event.X, event.Y);
  if (sdl.type == SDL_FINGERMOTION) return true;
  // A tap: the pointer moves there first, so the button under it is lit
  // when the press comes, then a left press, counted as a mouse's clicks are.
  TInputEvent press = event;
  press.Kind = TInputEvent::evMouseDown;
  press.Button = mbLeft;
  const uint32_t now = SDL_GetTicks();
  const int dx = event.X - lastTapX_, dy = event.Y - lastTapY_;
  tapClicks_ = tapClicks_ > 0 && now - lastTapTicks_ <= TapRepeatMs && dx * dx + dy * dy <= TapRepeatPixels * TapRepeatPixels
                   ? tapClicks_ + 1 : 1;
  press.Clicks = tapClicks_;
  lastTapTicks_ = now;
  lastTapX_ = event.X;
  lastTapY_ = event.Y;
  // The press waits for a picture drawn after the move (the editor finds
  // the cell under the pointer in a frame), or a little while when none is.
  tapPress_ = press;
  tapPending_ = true;
  tapPresents_ = presents_;
  tapDue_ = now + TapPressWaitMs;
  return true;
}

bool TSdlBackend::TakeTapPress(TInputEvent& event) {
  if (!tapPending_ || (presents_ == tapPresents_ && int(SDL_GetTicks() - tapDue_) < 0)) return false;
  tapPending_ = false;
  event = tapPress_;
  return true;
}

// ---- Game controllers ----

void TSdlBackend::StartPads() {
  // No controller support is no error: the game is played without one.
  padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void TSdlBackend::HoldDirection(int direction, bool byStick, TInputEvent& event) {
  heldDirection_ = direction;
  heldByStick_ = byStick;
  nextRepeat_ = SDL_GetTicks() + PadRepeatDelayMs;
  event.Kind = TInputEvent::evPadDown;
  event.Pad = TPadButton(direction);
}

bool TSdlBackend::PadRepeat(TInputEvent& event) {
  if (heldDirection_ < 0 || int(SDL_GetTicks() - nextRepeat_) < 0) return false;
  nextRepeat_ += PadRepeatMs;
  if (int(SDL_GetTicks() - nextRepeat_) > 0) nextRepeat_ = SDL_GetTicks() + PadRepeatMs;  // late: no burst
  event = TInputEvent{};
  event.Kind = TInputEvent::evPadDown;
  event.Pad = TPadButton(heldDirection_);
  return true;
}

bool TSdlBackend::TranslatePad(const SDL_Event& sdl, TInputEvent& event) {
  switch (sdl.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(sdl.cdevice.which)) pads_.push_back(pad);
      return false;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        auto* pad = static_cast<SDL_GameController*>(*it);
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != sdl.cdevice.which) continue;
        SDL_GameControllerClose(pad);
        pads_.erase(it);
        heldDirection_ = -1;
        break;
      }
      return false;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      int button = -1;
      for (const auto& [sdlButton, padButton] : SdlPadButtons)
        if (sdl.cbutton.button == sdlButton) button = padButton;
      if (button < 0) return false;
      const bool direction = button >= pbUp;
      if (sdl.type == SDL_CONTROLLERBUTTONUP) {
        if (direction && button == heldDirection_ && !heldByStick_) heldDirection_ = -1;
        return false;
      }
      if (direction) {
        HoldDirection(button, false, event);
      } else {
        event.Kind = TInputEvent::evPadDown;
        event.Pad = TPadButton(button);
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (sdl.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && sdl.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return false;
      SDL_GameController* pad = SDL_GameControllerFromInstanceID(sdl.caxis.which);
      if (!pad) return false;
      const int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
      const int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
      const int ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
      int direction = -1;
      if (ax >= PadStickPush || ay >= PadStickPush)
        direction = ax >= ay ? (x < 0 ? pbLeft : pbRight) : (y < 0 ? pbUp : pbDown);
      if (direction < 0) {
        // Let go only well inside the push, so a stick resting near it does not flicker.
        if (heldByStick_ && heldDirection_ >= 0 && ax < PadStickRelease && ay < PadStickRelease) heldDirection_ = -1;
        return false;
      }
      if (heldByStick_ && direction == heldDirection_) return false;
      HoldDirection(direction, true, event);
      return true;
    }
    default:
      return false;
  }
}

void TSdlBackend::HoldPaste() {
  TInputEvent paste;
  paste.Kind = TInputEvent::evPaste;
  if (SDL_HasClipboardText()) {
    char* text = SDL_GetClipboardText();
    if (text) paste.Text = text;
    SDL_free(text);
  }
  PutBack(paste);
}

void TSdlBackend::SetClipboardText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0)
    throw std::runtime_error(FillText(_("クリップボードに書き込めません: %s"), {SDL_GetError()}));
}

void TSdlBackend::ToSurface(int windowX, int windowY, int& x, int& y) {
  // Window coordinates are points; the picture is placed in output pixels.
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  if (ww <= 0 || wh <= 0) ww = wh = 1;
  picture_ = PlacePicture(ow, oh);
  OutputToSurface(picture_, (windowX + 0.5) * ow / ww, (windowY + 0.5) * oh / wh, x, y);
}

bool TSdlBackend::Translate(const SDL_Event& sdl, TInputEvent& event) {
  event = TInputEvent{};
  switch (sdl.type) {
    case SDL_MOUSEMOTION:
      // A touch is read from its own events below, not from the pointer SDL makes of it.
      if (!renderer_ || sdl.motion.which == SDL_TOUCH_MOUSEID) return false;
      event.Kind = TInputEvent::evMouseMove;
      ToSurface(sdl.motion.x, sdl.motion.y, event.X, event.Y);
      event.Shift = ShiftOf(uint16_t(SDL_GetModState()));
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (!renderer_ || sdl.button.which == SDL_TOUCH_MOUSEID) return false;
      switch (sdl.button.button) {
        case SDL_BUTTON_LEFT: event.Button = mbLeft; break;
        case SDL_BUTTON_RIGHT: event.Button = mbRight; break;
        case SDL_BUTTON_MIDDLE: event.Button = mbMiddle; break;
        default: return false;
      }
      event.Kind = TInputEvent::evMouseDown;
      event.Clicks = sdl.button.clicks > 0 ? sdl.button.clicks : 1;
      ToSurface(sdl.button.x, sdl.button.y, event.X, event.Y);
      event.Shift = ShiftOf(uint16_t(SDL_GetModState()));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
      return TranslateTouch(sdl, event);
    case SDL_MOUSEWHEEL:
      // Sideways turns have no use here.
      event.Wheel = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y;
      if (event.Wheel == 0) return false;
      event.Kind = TInputEvent::evMouseWheel;
      event.Shift = ShiftOf(uint16_t(SDL_GetModState()));
      return true;
    case SDL_KEYDOWN:
      event.Key = VirtualKeyOf(sdl.key.keysym.sym);
      if (event.Key == 0) return false;
      event.Kind = TInputEvent::evKeyDown;
      event.Shift = ShiftOf(sdl.key.keysym.mod);
      if (event.Key == VK_V && event.Shift.Ctrl && !sdl.key.repeat) HoldPaste();
      return true;
    case SDL_DROPFILE:
      // A file dropped on the window: opened as the command line's.
      event.Kind = TInputEvent::evOpen;
      event.Text = sdl.drop.file ? sdl.drop.file : "";
      SDL_free(sdl.drop.file);
      return !event.Text.empty();
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      return TranslatePad(sdl, event);
    case SDL_TEXTINPUT:
      event.Kind = TInputEvent::evTextInput;
      event.Text = sdl.text.text;
      return true;
    case SDL_QUIT:
      event.Kind = TInputEvent::evQuit;
      return true;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The texture is filled anew by every Present; show what it has.
      if (renderer_) ShowPicture();
      return false;
    case SDL_WINDOWEVENT:
      switch (sdl.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: event.Kind = TInputEvent::evActivate; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: event.Kind = TInputEvent::evDeactivate; return true;
        case SDL_WINDOWEVENT_CLOSE: event.Kind = TInputEvent::evQuit; return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // Frames may not be running (inactive, a dialog): redraw the last picture.
          if (renderer_) ShowPicture();
          return false;
        default: return false;
      }
    default:
      return false;
  }
}
