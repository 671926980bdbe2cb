// The MIDI player: opens its file when the window is built; seek, play, stop.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TBackend;

// Used by the backends' OpenMusic: throws EMCIDeviceError naming the path
// when the file is missing, no regular file, unreadable or does not start
// with "MThd". Never waits on a special file.
void CheckMidiFile(const std::string& path);
// The same checks, and the file's bytes.
std::vector<uint8_t> ReadMidiFile(const std::string& path);

class TMediaPlayer {
 public:
  explicit TMediaPlayer(TBackend& backend) : backend_(backend) {}
  std::string FileName;
  // Opens FileName; throws EMCIDeviceError naming the file when it is
  // missing or not a MIDI file.
  void Open();
  // Seek to the start, play to the end once, stop. Their errors are ignored.
  void Previous();
  void Play();
  void Stop();
  bool Playing();
 private:
  TBackend& backend_;
  bool open_ = false;
};
