// A backend without a window, for unit tests and replays: a memory picture,
// a clock the caller sets, input from a script, sounds and music recorded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/png_writer.h"
#include "platform/surface.h"

class THeadlessBackend : public TBackend {
 public:
  // Hands out the next scripted event. `wait` is true when the caller would
  // block (nothing else may run): the source may then advance its own
  // script. False means nothing is queued (wait false) or the script ended
  // (wait true).
  using TSource = std::function<bool(TInputEvent& event, bool wait)>;

  explicit THeadlessBackend(TSource source);

  // The clock the caller sets; Milliseconds() returns it. Never set it back.
  void SetMilliseconds(uint32_t ms) { now_ = ms; }
  // Simulates another program taking the screen (true) and giving it back.
  void SetScreenLost(bool lost) { screenLost_ = lost; }

  // Set before use to simulate a machine without a sound device or MIDI
  // synthesiser.
  bool AudioDeviceAvailable = true;
  bool SynthesiserAvailable = true;

  // What the game did, for the caller to check.
  bool AudioOpened = false;
  int WavesLoaded = 0;            // LoadWave calls; handles are 0, 1, 2, ...
  std::vector<int> PlayedWaves;   // handles in the order PlayWave got them; may be cleared
  bool MusicOpened = false;
  bool MusicIsPlaying = false;
  std::string MusicPath;
  int MusicRewinds = 0;
  int PresentCount = 0;
  bool DisplayOpen = false;
  bool FullScreen = false;
  bool FailOpenDisplay = false;   // set to make OpenDisplay throw EDXDrawError
  bool CursorHidden = false;
  bool TextInputOn = false;
  std::string WindowTitle;
  int PlacementStores = 0;
  int PlacementRestores = 0;      // restores that applied a stored placement
  // The clipboard: what the game put there, or what the script set. A
  // scripted Ctrl+V pastes it, as the desktop's key does.
  std::string Clipboard;

  // The picture of the last Present (black before the first).
  const TDirectDrawSurface& LastPicture() const { return last_; }
  // Writes a surface as an RGB PNG file; throws EInOutError on failure.
  static void WritePng(const TDirectDrawSurface& picture, const std::string& path) {
    ::WritePng(picture, path);
  }

  uint32_t Milliseconds() override { return now_; }
  bool PollEvent(TInputEvent& event) override;
  bool WaitEvent(TInputEvent& event) override;
  void OpenDisplay(bool fullScreen) override;
  void CloseDisplay() override;
  bool ScreenAvailable() override { return !screenLost_; }
  void Present(const TDirectDrawSurface& picture) override;
  void SetCursorHidden(bool hidden) override { CursorHidden = hidden; }
  void SetWindowTitle(const std::string& title) override { WindowTitle = title; }
  void StoreWindowPlacement() override;
  bool RestoreWindowPlacement() override;
  void SetTextInput(bool on) override { TextInputOn = on; }
  bool OpenAudio() override;
  int LoadWave(const uint8_t* data, size_t size) override;
  void PlayWave(int handle) override;
  void OpenMusic(const std::string& path) override;
  void MusicRewind() override;
  void MusicPlay() override;
  void MusicStop() override;
  bool MusicPlaying() override { return MusicIsPlaying; }
  void SetClipboardText(const std::string& text) override { Clipboard = text; }

  // Runs the job to its end at once, so a replay repeats exactly; with
  // HoldJobs set it waits for RunHeldJobs instead (tests of what the game
  // shows while the answer is still coming).
  void RunInBackground(std::shared_ptr<TBackgroundJob> job) override;
  bool HoldJobs = false;
  void RunHeldJobs();
  size_t HeldJobCount() const { return heldJobs_.size(); }

 private:
  // An event from the script; a Ctrl+V has the paste follow it.
  bool FromSource(TInputEvent& event, bool wait);
  TSource source_;
  uint32_t now_ = 0;
  bool screenLost_ = false;
  bool placementStored_ = false;
  std::vector<std::shared_ptr<TBackgroundJob>> heldJobs_;
  TDirectDrawSurface last_{ScreenWidth, ScreenHeight};
};
