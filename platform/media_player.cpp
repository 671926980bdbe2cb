// The MIDI player: open checks the file; seek, play and stop never raise.
#include "platform/media_player.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/backend.h"
#include "platform/errors.h"

std::vector<uint8_t> ReadMidiFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec))
    throw EMCIDeviceError(path + " が見つかりません");
  std::ifstream in(path, std::ios::binary);
  if (!std::filesystem::is_regular_file(path, ec) || !in) throw EMCIDeviceError(path + " を開けません");
  std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) throw EMCIDeviceError(path + " を開けません");
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "MThd", 4) != 0)
    throw EMCIDeviceError(path + " は MIDI ファイルではありません");
  return bytes;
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
