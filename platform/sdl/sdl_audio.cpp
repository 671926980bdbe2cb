// Sounds through SDL_mixer: every play on a free channel, channels added
// when all are busy. Music: MIDI through the mixer's synthesiser.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/media_player.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int FirstChannels = 16;
// The synthesiser at full volume plays the ending's piece about 3.5 dB
// louder than the effects' median and cuts its loudest chords; this puts
// it level with them (checked by the sound level test).
constexpr int MusicVolume = 87;
// The small General MIDI font first: the synthesiser reads the whole font
// into memory when the music is opened at start-up, and the 148 MB one
// costs seconds there and as much memory for the rest of the run.
const char* const SoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2",
                                   "/usr/share/sounds/sf2/default-GM.sf2",
                                   "/usr/share/sounds/sf2/FluidR3_GM.sf2"};
// The music is FluidSynth's. The mixer's built-in MIDI player would look for
// "timidity.cfg" in the working folder (the launch folder, while the window
// is built) and read whatever its lines name; a configuration path that can
// never exist keeps that player out of use.
const char* const NoTimidityConfig = "/dev/null/timidity.cfg";

}  // namespace

bool TSdlBackend::OpenAudio() {
  if (audioOpen_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_SetTimidityCfg(NoTimidityConfig);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(FirstChannels);
  Mix_VolumeMusic(MusicVolume);
  audioOpen_ = true;
  return true;
}

TSdlBackend::TAudioFormat TSdlBackend::AudioFormat() const {
  TAudioFormat f;
  Uint16 format = 0;
  int channels = 0;
  if (audioOpen_ && Mix_QuerySpec(&f.Rate, &format, &channels) != 0)
    f.Stereo16 = format == AUDIO_S16LSB && channels == 2;
  return f;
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
  // The file is read here, so a missing or foreign file stops start-up, and
  // the bytes the synthesiser gets are the ones checked (the working
  // directory changes right after).
  std::vector<uint8_t> bytes = ReadMidiFile(path);
  if (Mix_Music* old = Music()) {
    Mix_HaltMusic();
    Mix_FreeMusic(old);
    music_ = nullptr;
  }
  // From here on only the sound is at stake: without a device, synthesiser
  // or soundfont the piece stays silent and the game goes on.
  if (!OpenAudio()) return;
  if (!mixerMidi_) {
    // The font is chosen before the MIDI player starts: starting checks it.
    if (!std::getenv("SDL_SOUNDFONTS")) {
      std::error_code ec;
      for (const char* font : SoundFonts)
        if (std::filesystem::exists(font, ec)) {
          Mix_SetSoundFonts(font);
          break;
        }
    }
    mixerMidi_ = (Mix_Init(MIX_INIT_MID) & MIX_INIT_MID) != 0;
  }
  // The synthesiser reads its whole soundfont when the piece is loaded
  // (a tenth of a second of work): that is left to the worker once the
  // first picture is shown, so the window comes up without waiting for
  // it or sharing the processor with it. The piece is first needed at the
  // ending, long after.
  pendingMusic_ = std::move(bytes);
}

namespace {

// The synthesiser's load of the piece, as a job of the backend's worker.
class TMusicLoad : public TBackgroundJob {
 public:
  explicit TMusicLoad(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::future<Mix_Music*> Result() { return loaded_.get_future(); }
  void Run() override {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), int(bytes_.size()));
    Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    SDL_TLSCleanup();  // SDL's per-thread error text, not freed for threads it did not start
    bytes_ = {};
    loaded_.set_value(music);
  }
  // A tenth of a second that someone waits for: it always finishes.
  void Cancel() override {}

 private:
  std::vector<uint8_t> bytes_;
  std::promise<Mix_Music*> loaded_;
};

}  // namespace

void TSdlBackend::StartLoadingMusic() {
  if (pendingMusic_.empty()) return;
  auto job = std::make_shared<TMusicLoad>(std::move(pendingMusic_));
  musicLoading_ = job->Result();
  worker_.Post(std::move(job));
  pendingMusic_.clear();
}

Mix_Music* TSdlBackend::Music() {
  StartLoadingMusic();  // needed before any picture was shown
  if (musicLoading_.valid()) music_ = musicLoading_.get();
  return music_;
}

void TSdlBackend::MusicRewind() {
  // Seeking is not offered for every MIDI player of the mixer; halting puts
  // the piece back at its start, and the next play begins there.
  if (Music()) Mix_HaltMusic();
}

void TSdlBackend::MusicPlay() {
  if (!Music()) return;
  if (Mix_PlayingMusic() && Mix_PausedMusic())
    Mix_ResumeMusic();
  else if (!Mix_PlayingMusic())
    Mix_PlayMusic(music_, 1);
}

void TSdlBackend::MusicStop() {
  if (Music() && Mix_PlayingMusic()) Mix_PauseMusic();
}

bool TSdlBackend::MusicPlaying() {
  return Music() && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void TSdlBackend::CloseAudio() {
  if (!audioOpen_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (Music()) Mix_FreeMusic(music_);
  music_ = nullptr;
  for (Mix_Chunk* chunk : waves_) Mix_FreeChunk(chunk);
  waves_.clear();
  Mix_CloseAudio();
  if (mixerMidi_) Mix_Quit();
  audioOpen_ = false;
}
