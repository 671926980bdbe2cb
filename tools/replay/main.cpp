// muruka2-replay: runs the real game on the headless backend from a script.
//   muruka2-replay [--dir DIR] [--start-dir DIR] [--seed N] [--no-audio]
//                  [--no-synth] [--no-display] [--lang LANGUAGE] SCRIPT   (SCRIPT "-" reads stdin)
// Without --lang the game is in Japanese whatever the locale, so a script
// checks the same texts on every machine; with it, the build's catalogues
// (locale/ beside the driver) are at hand and the language is LANGUAGE.
//   muruka2-replay --commands                           (the script's commands)
// Exit status: the script's (0, 1, 2), or 3 when the game could not start.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "assets/catalogue.h"
#include "platform/headless/headless_backend.h"
#include "platform/intl_catalogues.h"
#include "platform/translation.h"
#include "tools/replay/script.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: muruka2-replay [--dir DIR] [--start-dir DIR] [--seed N] [--no-audio] [--no-synth]\n"
               "                      [--no-display] [--lang LANGUAGE] SCRIPT\n"
               "       muruka2-replay --commands   (prints the script's commands)\n");
  return 2;
}

std::vector<std::string> ReadLines(std::istream& in) {
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// As the game: a start that fails is reported and the program ends.
int StartFailed(const std::exception& e) {
  std::fprintf(stderr, "muruka2-replay: start-up failed: %s\n", e.what());
  return 3;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = fs::current_path().string();
  std::string startDir;
  uint64_t seed = 1;
  bool noAudio = false, noSynth = false, noDisplay = false;
  std::string scriptPath, language;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--dir" && i + 1 < argc) dir = argv[++i];
    else if (arg == "--start-dir" && i + 1 < argc) startDir = argv[++i];
    else if (arg == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (arg == "--no-audio") noAudio = true;
    else if (arg == "--no-synth") noSynth = true;
    else if (arg == "--no-display") noDisplay = true;
    else if (arg == "--lang" && i + 1 < argc) language = argv[++i];
    else if (arg == "--commands") return std::fputs(TReplayScript::CommandSyntax().c_str(), stdout) < 0;
    else if (scriptPath.empty() && (arg == "-" || arg[0] != '-')) scriptPath = arg;
    else return Usage();
  }
  if (scriptPath.empty()) return Usage();

  std::vector<std::string> lines;
  if (scriptPath == "-") {
    lines = ReadLines(std::cin);
  } else {
    std::ifstream in(scriptPath);
    if (!in) {
      std::fprintf(stderr, "muruka2-replay: cannot read %s\n", scriptPath.c_str());
      return 2;
    }
    lines = ReadLines(in);
  }

  std::error_code ec;
  const std::string outputDir = fs::current_path().string();
  dir = fs::absolute(dir, ec).string();
  // Where "muruka2.mid" is looked up: DIR, else the build's own copy.
  if (startDir.empty()) {
    startDir = dir;
    if (!fs::exists(fs::path(dir) / MusicFileName)) {
      fs::path self = fs::read_symlink("/proc/self/exe", ec).parent_path();
      if (!ec && fs::exists(self / MusicFileName)) startDir = self.string();
    }
  }

  if (!language.empty()) {
#ifndef __EMSCRIPTEN__
    UseCatalogues(IntlCatalogues(CatalogueDomain, (fs::read_symlink("/proc/self/exe", ec).parent_path() / "locale").string()));
#endif
    if (!SetLanguage(language)) {
      std::fprintf(stderr, "muruka2-replay: no catalogue for the language %s\n", language.c_str());
      return 2;
    }
  }

  TReplayScript script(std::move(lines), outputDir);
  THeadlessBackend backend([&script](TInputEvent& e, bool wait) { return script.Next(e, wait); });
  backend.AudioDeviceAvailable = !noAudio;
  backend.SynthesiserAvailable = !noSynth;
  backend.FailOpenDisplay = noDisplay;
  script.Backend = &backend;
  script.ProgramDir = dir;

  std::unique_ptr<TTextRenderer> text;
  try {
    text = std::make_unique<TTextRenderer>(GameFont());
  } catch (const std::exception& e) {
    return StartFailed(e);
  }
  do {
    auto app = std::make_unique<TApplication>(backend, *text);
    script.Application = app.get();
    std::unique_ptr<TForm1> form;
    try {
      fs::current_path(startDir);
      form = StartUp(*app, dir, seed);
      if (!language.empty()) SetLanguage(language);
    } catch (const std::exception& e) {
      return StartFailed(e);
    }
    script.Form = form.get();
    script.Resume();
    app->Run(*form);
    script.Form = nullptr;
  } while ((script.TakeRestart() || script.StartFollows()) && script.RunUntilStart());
  return script.ExitCode();
}
