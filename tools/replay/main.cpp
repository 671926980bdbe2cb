// muruka2-replay: runs the real game on the headless backend from a script.
//   muruka2-replay [--dir DIR] [--start-dir DIR] [--seed N] [--no-audio]
//                  [--no-synth] SCRIPT        (SCRIPT "-" reads stdin)
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "assets/catalogue.h"
#include "platform/errors.h"
#include "platform/headless/headless_backend.h"
#include "platform/text_renderer.h"
#include "tools/replay/script.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: muruka2-replay [--dir DIR] [--start-dir DIR] [--seed N] [--no-audio] [--no-synth] SCRIPT\n");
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

}  // namespace

int main(int argc, char** argv) {
  std::string dir = fs::current_path().string();
  std::string startDir;
  uint64_t seed = 1;
  bool noAudio = false, noSynth = false;
  std::string scriptPath;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--dir" && i + 1 < argc) dir = argv[++i];
    else if (arg == "--start-dir" && i + 1 < argc) startDir = argv[++i];
    else if (arg == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (arg == "--no-audio") noAudio = true;
    else if (arg == "--no-synth") noSynth = true;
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

  TReplayScript script(std::move(lines), outputDir);
  THeadlessBackend backend([&script](TInputEvent& e, bool wait) { return script.Next(e, wait); });
  backend.AudioDeviceAvailable = !noAudio;
  backend.SynthesiserAvailable = !noSynth;
  script.Backend = &backend;
  script.ProgramDir = dir;

  std::unique_ptr<TTextRenderer> text;
  std::unique_ptr<TApplication> app;
  try {
    text = std::make_unique<TTextRenderer>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "muruka2-replay: start-up failed: %s\n", e.what());
    return 3;
  }
  do {
    // A start as the game's own: the application, the window, the display.
    app = std::make_unique<TApplication>(backend, *text);
    app->Title = "ムルカ２";
    backend.SetWindowTitle(app->Title);
    script.Application = app.get();
    std::unique_ptr<TForm1> form;
    try {
      fs::current_path(startDir);
      form = std::make_unique<TForm1>(*app, dir, seed);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "muruka2-replay: start-up failed: %s\n", e.what());
      return 3;
    }
    script.Form = form.get();
    script.Resume();
    try {
      form->DXDraw1.Initialize();
    } catch (const EDXDrawError& e) {
      // As in the game: reported, no frames, Esc still ends the program.
      app->ShowError(e.what());
    }
    app->Run(*form);
    script.Form = nullptr;
  } while (script.TakeRestart() && script.RunUntilStart());
  return script.ExitCode();
}
