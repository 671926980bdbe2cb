// The real backend: one SDL window with a scaled 640x480 picture, input from
// SDL's event queue, sounds through SDL_mixer and MIDI through its
// synthesiser.
#pragma once
#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/picture_layout.h"
#include "platform/sdl/present_log.h"
#include "platform/worker_thread.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;
union SDL_Event;

class TSdlBackend : public TBackend {
 public:
  // Starts SDL's timer and events; the window comes with OpenDisplay.
  // Throws std::runtime_error when SDL itself cannot start.
  TSdlBackend();
  ~TSdlBackend() override;
  TSdlBackend(const TSdlBackend&) = delete;
  TSdlBackend& operator=(const TSdlBackend&) = delete;

  uint32_t Milliseconds() override;
  bool PollEvent(TInputEvent& event) override;
  bool WaitEvent(TInputEvent& event) override;

  void OpenDisplay(bool fullScreen) override;
  void CloseDisplay() override;
  bool ScreenAvailable() override;
  void Present(const TDirectDrawSurface& picture) override;
  void SetCursorHidden(bool hidden) override;
  void SetWindowTitle(const std::string& title) override;
  void StoreWindowPlacement() override;
  bool RestoreWindowPlacement() override;
  void SetTextInput(bool on) override;

  // A tap's press comes after a picture drawn since its move, or this long
  // after it when none is drawn.
  uint32_t TapPressWaitMs = 100;

  bool OpenAudio() override;
  // The mixer's output as opened (rate 0 before), for tests that read the
  // mix back from SDL's disk driver.
  struct TAudioFormat {
    int Rate = 0;
    bool Stereo16 = false;  // 16-bit little-endian stereo
  };
  TAudioFormat AudioFormat() const;
  int LoadWave(const uint8_t* data, size_t size) override;
  void PlayWave(int handle) override;

  void OpenMusic(const std::string& path) override;
  void MusicRewind() override;
  void MusicPlay() override;
  void MusicStop() override;
  bool MusicPlaying() override;

  void RunInBackground(std::shared_ptr<TBackgroundJob> job) override { worker_.Post(std::move(job)); }
  // SDL's clipboard; throws std::runtime_error when SDL refuses.
  void SetClipboardText(const std::string& text) override;

 private:
  struct TPlacement {
    int X = 0, Y = 0, W = ScreenWidth, H = ScreenHeight;
    bool Maximized = false;
  };

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool videoStarted_ = false;
  // After Ctrl+V's key: the clipboard's text as a paste.
  void HoldPaste();
  bool fullScreen_ = false;
  bool cursorHidden_ = false;
  std::string title_;  // handed over by the game before the window is made
  TPlacement stored_;
  bool hasStored_ = false;
  TPlacement pending_;  // restored while full screen: applied on leaving it
  bool hasPending_ = false;
  TPictureRect picture_;
  std::chrono::steady_clock::time_point lastPresent_;  // when the last Present was due
  TPresentLog presentLog_;

  bool audioOpen_ = false;
  std::vector<Mix_Chunk*> waves_;
  Mix_Music* music_ = nullptr;
  std::vector<uint8_t> pendingMusic_;      // the piece's file, until its loading starts
  std::future<Mix_Music*> musicLoading_;  // the piece while the worker loads it
  bool mixerMidi_ = false;

  // Last member: stopped and joined first, before anything above goes.
  TWorkerThread worker_;

  void MakeWindow(bool fullScreen);
  void ApplyPlacement(const TPlacement& placement);
  void ShowPicture();  // draws the texture into the window and presents it
  void PaceToRefresh();
  bool Translate(const SDL_Event& sdl, TInputEvent& event);

  // Touch: a finger down is a tap (the pointer moved there, then a press).
  bool TranslateTouch(const SDL_Event& sdl, TInputEvent& event);
  uint32_t lastTapTicks_ = 0;
  int lastTapX_ = 0, lastTapY_ = 0, tapClicks_ = 0;
  TInputEvent tapPress_;
  bool tapPending_ = false;
  uint64_t presents_ = 0, tapPresents_ = 0;
  uint32_t tapDue_ = 0;
  bool TakeTapPress(TInputEvent& event);  // the tap's press, once it is due

  // Game controllers: opened as they are plugged in; the d-pad and the left
  // stick give a direction that repeats while held.
  std::vector<void*> pads_;  // SDL_GameController*
  bool padsStarted_ = false;
  int heldDirection_ = -1;  // a TPadButton, -1 none
  bool heldByStick_ = false;
  uint32_t nextRepeat_ = 0;  // SDL ticks
  void StartPads();
  bool TranslatePad(const SDL_Event& sdl, TInputEvent& event);
  bool PadRepeat(TInputEvent& event);  // a held direction's repeat, when due
  void HoldDirection(int direction, bool byStick, TInputEvent& event);
  void ToSurface(int windowX, int windowY, int& x, int& y);
  void CloseAudio();
  void StartLoadingMusic();  // hands the opened piece to the worker, once
  Mix_Music* Music();        // the loaded piece (waits for the worker), or null
};

// Windows virtual-key code of an SDL key, 0 for keys the game never sees.
uint16_t VirtualKeyOf(int sdlKeycode);

// A held d-pad direction or stick repeats after PadRepeatDelayMs, then every
// PadRepeatMs; the stick counts as pushed past PadStickPush and as let go
// below PadStickRelease.
inline constexpr uint32_t PadRepeatDelayMs = 400, PadRepeatMs = 110;
inline constexpr int PadStickPush = 16000, PadStickRelease = 8000;
// A second tap this soon and this near (picture pixels) counts as a double-click.
inline constexpr uint32_t TapRepeatMs = 500;
inline constexpr int TapRepeatPixels = 16;

