// Program entry: the game on the SDL backend, started as every program that
// runs it starts it, and the message loop until Esc or the window is closed.
//   muruka2 [--lang LANGUAGE] [FILE.zbo | STAGE-CODE | LINK]
// The stage opens in a test play; the texts are in LANGUAGE (ja, en), else
// in the language the locale asks for (platform/translation.h).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/data_folders.h"
#include "app/start_up.h"
#include "editor/stage_code.h"
#include "platform/sdl/fatal_box.h"
#include "platform/intl_catalogues.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// Without a display (over ssh, say) SDL would fall back to a window nobody
// sees, and the game would run invisibly for ever. A video driver named in
// SDL_VIDEODRIVER is the player's own choice.
bool DisplayReachable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// The stage the command line names, as the game's first event; a file by
// its full path, since the game works in its data folder. What it holds is
// read there: a bad file or code is said in the game's error box, and the
// game goes on as usual.
bool OpenEvent(const std::string& argument, TInputEvent& open) {
  if (argument.empty() || argument[0] == '-') return false;
  open.Kind = TInputEvent::evOpen;
  open.Text = argument;
  if (StageArgumentKind(argument) == TStageArgument::File) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(argument, ec);
    if (!ec) open.Text = full.string();
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  TInputEvent open;
  std::string language;
  int first = 1;
  if (argc >= 3 && std::string(argv[1]) == "--lang") {
    language = argv[2];
    first = 3;
  }
  if (argc > first + 1 || (argc == first + 1 && !OpenEvent(argv[first], open)) ||
      (first == 3 && language.empty())) {
    std::fprintf(stderr,
                 "usage: muruka2 [--lang ja|en] [FILE.zbo | STAGE-CODE]\n"
                 "  a stage file, a stage code or a link ending in #stage=CODE opens in a test play\n"
                 "  --lang: the game's language (otherwise the locale's: Japanese for ja and C, else English)\n");
    return 2;
  }
  if (!DisplayReachable()) {
    std::fprintf(stderr,
                 "muruka2: no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY is set; "
                 "SDL_VIDEODRIVER names another video driver)\n");
    return 1;
  }
  std::unique_ptr<TSdlBackend> backend;
  std::unique_ptr<TTextRenderer> text;
  std::unique_ptr<TApplication> app;
  std::unique_ptr<TForm1> form;
  try {
    backend = std::make_unique<TSdlBackend>();
    text = std::make_unique<TTextRenderer>(GameFont());
    app = std::make_unique<TApplication>(*backend, *text);
    auto seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Beside the program, or in the player's data folder when installed.
    const TDataFolders folders = FindDataFolders(ProgramFolderOf(argv[0]));
    UseCatalogues(IntlCatalogues(CatalogueDomain, folders.LocaleDir));
    SetLanguage(ChooseLanguage(LocaleFactsFromEnvironment(), CatalogueLanguages()));
    if (!language.empty() && !SetLanguage(language))
      throw std::runtime_error("no catalogue for the language \"" + language + "\" in " + folders.LocaleDir);
    // The remembered switch is read with the records; the command line
    // overrides it.
    form = StartUp(*app, folders.DataDir, seed, folders.MusicPlaces);
    if (!language.empty()) SetLanguage(language);
  } catch (const std::exception& e) {
    // The machine, the font, the music file or the display: the game cannot
    // start, and there is no window to show its own box in.
    ShowFatalBox(GameTitle, e.what());
    return 1;
  }
  if (open.Kind == TInputEvent::evOpen) backend->PutBack(open);
  app->Run(*form);
  return 0;
}
