// The MIDI player: open checks the file; seek, play and stop never raise.
#include "platform/media_player.h"

#include <cerrno>
#include <cstring>

#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/small_file.h"
#include "platform/translation.h"

namespace {

// Far above any piece: a bigger file is refused rather than read whole.
constexpr size_t MidiLimit = size_t(16) << 20;

}  // namespace

std::vector<uint8_t> ReadMidiFile(const std::string& path) {
  std::string bytes;
  try {
    // Its type is checked before anything opens it: a FIFO under the name
    // would otherwise hold start-up forever.
    bytes = ReadSmallFile(path, MidiLimit + 1);
  } catch (const ESmallFileError& e) {
    if (e.Error() == ENOENT) throw EMCIDeviceError(FillText(_("%s が見つかりません"), {path}));
    throw EMCIDeviceError(FillText(_("%s を開けません"), {path}));
  }
  if (bytes.size() > MidiLimit) throw EMCIDeviceError(FillText(_("%s を開けません"), {path}));
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "MThd", 4) != 0)
    throw EMCIDeviceError(FillText(_("%s は MIDI ファイルではありません"), {path}));
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void CheckMidiFile(const std::string& path) { ReadMidiFile(path); }

void TMediaPlayer::Open() {
  open_ = false;
  backend_.OpenMusic(FileName);
  open_ = true;
}

// The device's errors for these calls are not the game's concern.
void TMediaPlayer::Previous() {
  if (!open_) return;
  try { backend_.MusicRewind(); } catch (...) {}
}

void TMediaPlayer::Play() {
  if (!open_) return;
  try { backend_.MusicPlay(); } catch (...) {}
}

void TMediaPlayer::Stop() {
  if (!open_) return;
  try { backend_.MusicStop(); } catch (...) {}
}

bool TMediaPlayer::Playing() {
  if (!open_) return false;
  try { return backend_.MusicPlaying(); } catch (...) { return false; }
}
