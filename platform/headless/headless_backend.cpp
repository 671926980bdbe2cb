// The headless backend: everything the game does is recorded for the caller.
#include "platform/headless/headless_backend.h"

#include <cstring>
#include <stdexcept>

#include "platform/errors.h"
#include "platform/media_player.h"

THeadlessBackend::THeadlessBackend(TSource source) : source_(std::move(source)) {}

// The paste is put back rather than returned, so the caller gets the key press first and the paste
// on its next call. Its text is the clipboard as it stood before the game handled the key. An
// empty source counts as a script that has ended.
bool THeadlessBackend::FromSource(TInputEvent& event, bool wait) {
  if (!source_ || !source_(event, wait)) return false;
  if (event.Kind == TInputEvent::evKeyDown && event.Key == VK_V && event.Shift.Ctrl) {
    TInputEvent paste;
    paste.Kind = TInputEvent::evPaste;
    paste.Text = Clipboard;
    PutBack(paste);
  }
  return true;
}

bool THeadlessBackend::PollEvent(TInputEvent& event) {
  // Held events come before the script; otherwise a paste would arrive after later keys.
  if (TakeHeld(event)) return true;
  return FromSource(event, false);
}

bool THeadlessBackend::WaitEvent(TInputEvent& event) {
  if (TakeHeld(event)) return true;
  return FromSource(event, true);
}

void THeadlessBackend::OpenDisplay(bool fullScreen) {
  // Thrown before any state changes, so DisplayOpen and FullScreen keep their values.
  if (FailOpenDisplay) throw EDXDrawError("the display cannot be opened");
  DisplayOpen = true;
  FullScreen = fullScreen;
}

void THeadlessBackend::CloseDisplay() { DisplayOpen = false; }

void THeadlessBackend::Present(const TDirectDrawSurface& picture) {
  last_.CopyFrom(picture);
  ++PresentCount;
}

void THeadlessBackend::StoreWindowPlacement() {
  placementStored_ = true;
  ++PlacementStores;
}

// A stored placement serves one restore; a second call returns false and is not counted.
bool THeadlessBackend::RestoreWindowPlacement() {
  if (!placementStored_) return false;
  placementStored_ = false;
  ++PlacementRestores;
  return true;
}

bool THeadlessBackend::OpenAudio() {
  AudioOpened = AudioDeviceAvailable;
  return AudioOpened;
}

int THeadlessBackend::LoadWave(const uint8_t* data, size_t size) {
  if (!AudioOpened) throw std::logic_error("LoadWave without an open sound device");
  // The same check the real mixer makes before anything else.
  if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    throw std::runtime_error("not a RIFF WAVE sound");
  // A refused sound uses up no handle: after one good load and one refusal, the next good load
  // gets 1.
  return WavesLoaded++;
}

void THeadlessBackend::PlayWave(int handle) {
  if (handle < 0 || handle >= WavesLoaded) throw std::out_of_range("PlayWave with an unknown handle");
  PlayedWaves.push_back(handle);
}

void THeadlessBackend::OpenMusic(const std::string& path) {
  // Cleared first, so an exception from CheckMidiFile leaves no piece open.
  MusicOpened = false;
  CheckMidiFile(path);
  MusicPath = path;
  MusicOpened = true;
  MusicIsPlaying = false;
}

void THeadlessBackend::MusicRewind() {
  if (MusicOpened) ++MusicRewinds;
}

void THeadlessBackend::MusicPlay() {
  // Without a synthesiser the piece is silent, as on a machine without one.
  if (MusicOpened && SynthesiserAvailable) MusicIsPlaying = true;
}

void THeadlessBackend::MusicStop() { MusicIsPlaying = false; }

void THeadlessBackend::RunInBackground(std::shared_ptr<TBackgroundJob> job) {
  if (HoldJobs) {
    heldJobs_.push_back(std::move(job));
    return;
  }
  // The job has finished before this returns, so the caller must be ready for its result at once.
  job->Run();
}

void THeadlessBackend::RunHeldJobs() {
  std::vector<std::shared_ptr<TBackgroundJob>> jobs;
  // The list is emptied before anything runs: a job held during the loop waits for the next call
  // and cannot disturb the iteration.
  jobs.swap(heldJobs_);
  for (auto& job : jobs) job->Run();
}
