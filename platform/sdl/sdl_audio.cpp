// Sounds through SDL_mixer: every play on a free channel, channels added
// when all are busy. Music: MIDI through the mixer's synthesiser.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/errors.h"
#include "platform/media_player.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int kFirstChannels = 16;
const char* const kSoundFonts[] = {"/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                   "/usr/share/sounds/sf2/default-GM.sf2"};

}  // namespace

bool TSdlBackend::OpenAudio() {
  if (audioOpen_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kFirstChannels);
  audioOpen_ = true;
  return true;
}

int TSdlBackend::LoadWave(const uint8_t* data, size_t size) {
  if (!audioOpen_) throw std::logic_error("LoadWave without an open sound device");
  SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) throw std::runtime_error(std::string("sound cannot be loaded: ") + Mix_GetError());
  waves_.push_back(chunk);
  return int(waves_.size()) - 1;
}

void TSdlBackend::PlayWave(int handle) {
  if (handle < 0 || size_t(handle) >= waves_.size())
    throw std::out_of_range("PlayWave with an unknown handle");
  if (Mix_PlayChannel(-1, waves_[size_t(handle)], 0) != -1) return;
  // Every channel busy: add channels rather than cut a sound short.
  Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
  if (Mix_PlayChannel(-1, waves_[size_t(handle)], 0) == -1)
    throw std::runtime_error(std::string("sound cannot be played: ") + Mix_GetError());
}

void TSdlBackend::OpenMusic(const std::string& path) {
  CheckMidiFile(path);
  if (music_) {
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  // From here on only the sound is at stake: without a device, synthesiser
  // or soundfont the piece stays silent and the game goes on.
  if (!OpenAudio()) return;
  if (!mixerMidi_) {
    mixerMidi_ = (Mix_Init(MIX_INIT_MID) & MIX_INIT_MID) != 0;
    if (!std::getenv("SDL_SOUNDFONTS")) {
      std::error_code ec;
      for (const char* font : kSoundFonts)
        if (std::filesystem::exists(font, ec)) {
          Mix_SetSoundFonts(font);
          break;
        }
    }
  }
  music_ = Mix_LoadMUS(path.c_str());
}

void TSdlBackend::MusicRewind() {
  // Seeking is not offered for every MIDI player of the mixer; halting puts
  // the piece back at its start, and the next play begins there.
  if (music_) Mix_HaltMusic();
}

void TSdlBackend::MusicPlay() {
  if (!music_) return;
  if (Mix_PlayingMusic() && Mix_PausedMusic())
    Mix_ResumeMusic();
  else if (!Mix_PlayingMusic())
    Mix_PlayMusic(music_, 1);
}

void TSdlBackend::MusicStop() {
  if (music_ && Mix_PlayingMusic()) Mix_PauseMusic();
}

bool TSdlBackend::MusicPlaying() {
  return music_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void TSdlBackend::CloseAudio() {
  if (!audioOpen_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  for (Mix_Chunk* chunk : waves_) Mix_FreeChunk(chunk);
  waves_.clear();
  Mix_CloseAudio();
  if (mixerMidi_) Mix_Quit();
  audioOpen_ = false;
}
