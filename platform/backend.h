// The one narrow table through which the platform layer reaches the machine.
// Three backends implement it side by side: sdl/ (a real window, audio and
// music), headless/ (a memory picture, a clock the caller sets, input and
// answers from a script, sounds and music recorded) and web/ (the page: a
// canvas, the page's events, Web Audio and the browser's storage).
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/events.h"
#include "platform/surface.h"

// Work that must never hold up a frame (a solver search). The owner keeps a
// pointer of its own and asks the job itself for the answer.
class TBackgroundJob {
 public:
  virtual ~TBackgroundJob() = default;
  // Does the work, once. Must not throw: a job keeps its own failures.
  virtual void Run() = 0;
  // Does a part of the work, about `work` units of it, and says whether all
  // is done: for a backend with no thread to spare (a browser page), which
  // calls it between frames until true. Must not throw either. A job that
  // cannot be cut does it all at once.
  virtual bool RunPart(int64_t work) {
    (void)work;
    Run();
    return true;
  }
  // Asks Run to return soon; from any thread, any number of times.
  virtual void Cancel() = 0;
};

class TBackend {
 public:
  virtual ~TBackend() = default;

  // Milliseconds since an arbitrary start; never goes backwards.
  virtual uint32_t Milliseconds() = 0;

  // Takes the next queued event without waiting. False when the queue is
  // empty: the caller then runs one idle step (a frame).
  virtual bool PollEvent(TInputEvent& event) = 0;
  // Waits for the next event (used while nothing else should run: a file
  // dialog, or no timer). False when the backend has nothing more to give
  // (the headless script ended); the caller then treats it as evQuit.
  virtual bool WaitEvent(TInputEvent& event) = 0;

  // Display. OpenDisplay throws EDXDrawError when it cannot be done.
  virtual void OpenDisplay(bool fullScreen) = 0;
  virtual void CloseDisplay() = 0;
  // False while the screen is lost (another program took it).
  virtual bool ScreenAvailable() = 0;
  // Shows a finished 640x480 picture; waits for the vertical blank, or paces
  // itself to the refresh rate where the driver gives no vsync.
  virtual void Present(const TDirectDrawSurface& picture) = 0;
  virtual void SetCursorHidden(bool hidden) = 0;
  virtual void SetWindowTitle(const std::string& title) = 0;
  // Window placement for the full-screen switch.
  virtual void StoreWindowPlacement() = 0;
  virtual bool RestoreWindowPlacement() = 0;  // false when none was stored
  // Text input (Japanese included) while a dialog's name field has focus.
  virtual void SetTextInput(bool on) = 0;

  // Sound. OpenAudio is false when there is no usable device.
  virtual bool OpenAudio() = 0;
  // Registers a RIFF WAVE; returns its handle for PlayWave.
  virtual int LoadWave(const uint8_t* data, size_t size) = 0;
  // Starts a play from the beginning; never cuts short an earlier play.
  virtual void PlayWave(int handle) = 0;

  // Music. OpenMusic throws EMCIDeviceError when the file is missing or is not
  // a MIDI file; a missing synthesiser only makes the music silent.
  virtual void OpenMusic(const std::string& path) = 0;
  virtual void MusicRewind() = 0;
  virtual void MusicPlay() = 0;
  virtual void MusicStop() = 0;
  virtual bool MusicPlaying() = 0;

  // Background work. The sdl backend runs the job on a worker thread of its
  // own, so frames go on meanwhile; the headless backend runs it to its end
  // before returning, so a replay gets the same answer at the same frame;
  // the web backend runs it in slices between frames (RunPart).
  virtual void RunInBackground(std::shared_ptr<TBackgroundJob> job) = 0;

  // A file dialog's OK on path (the file to be loaded, or to be saved). The
  // page offers that file for download; the desktop has nothing to do.
  virtual void FilePicked(const std::string& /*path*/) {}

  // The clipboard. SetClipboardText puts text on it (the desktop's and the
  // page's clipboard; the headless backend keeps it for the script); throws
  // when the system refuses at once, and the page reports a later refusal
  // itself. Reading is the player's: a paste (Ctrl+V, the page's own
  // paste) arrives as an evPaste event after its key, so a replay repeats it.
  virtual void SetClipboardText(const std::string& text) = 0;

  // Hands an event back: the next PollEvent or WaitEvent returns it first.
  // The idle step uses it when it waited for an event that an open box's
  // loop must see.
  void PutBack(const TInputEvent& event) { held_.push_back(event); }

 protected:
  // For the backends' PollEvent and WaitEvent: takes a handed-back event.
  bool TakeHeld(TInputEvent& event) {
    if (held_.empty()) return false;
    event = held_.front();
    held_.pop_front();
    return true;
  }

 private:
  std::deque<TInputEvent> held_;
};
