// Sounds through Web Audio: each wave decoded at load into the page's
// buffers (so a play never waits for a decoder), every play a source of its
// own. Music: the piece's recording beside the page, checked against the
// MIDI file as the desktop opens it.
#include <emscripten.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/media_player.h"
#include "platform/web/wave_pcm.h"
#include "platform/web/web_backend.h"

EM_JS(int, web_open_audio, (), { return MurukaPage.openAudio(); });
EM_JS(int, web_load_wave, (const float* samples, int channels, int frames, int rate), {
  return MurukaPage.loadWave(samples, channels, frames, rate);
});
EM_JS(void, web_play_wave, (int handle), { MurukaPage.playWave(handle); });
EM_JS(void, web_music_open, (), { MurukaPage.musicOpen(); });
EM_JS(void, web_music_rewind, (), { MurukaPage.musicRewind(); });
EM_JS(void, web_music_play, (), { MurukaPage.musicPlay(); });
EM_JS(void, web_music_stop, (), { MurukaPage.musicStop(); });
EM_JS(int, web_music_playing, (), { return MurukaPage.musicPlaying(); });


bool TWebBackend::OpenAudio() {
  if (!audioOpen_) audioOpen_ = web_open_audio() != 0;
  return audioOpen_;
}

int TWebBackend::LoadWave(const uint8_t* data, size_t size) {
  if (!audioOpen_) throw std::logic_error("LoadWave without an open sound device");
  const TWavePcm pcm = DecodeWavePcm(data, size);
  const int handle = web_load_wave(pcm.Samples.data(), pcm.Channels, pcm.Frames, pcm.Rate);
  ++waves_;
  return handle;
}

void TWebBackend::PlayWave(int handle) {
  if (handle < 0 || handle >= waves_) throw std::out_of_range("PlayWave with an unknown handle");
  web_play_wave(handle);
}

void TWebBackend::OpenMusic(const std::string& path) {
  // A missing or foreign file stops start-up as on the desktop; the
  // recording only decides whether anything is heard.
  CheckMidiFile(path);
  musicOpen_ = true;
  if (OpenAudio()) web_music_open();
}

void TWebBackend::MusicRewind() {
  if (musicOpen_ && audioOpen_) web_music_rewind();
}

void TWebBackend::MusicPlay() {
  if (musicOpen_ && audioOpen_) web_music_play();
}

void TWebBackend::MusicStop() {
  if (musicOpen_ && audioOpen_) web_music_stop();
}

bool TWebBackend::MusicPlaying() { return musicOpen_ && audioOpen_ && web_music_playing() != 0; }
