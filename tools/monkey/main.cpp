// muruka2-monkey: a seeded random player on the real game, headless, with
// the game's invariants checked after every frame and event.
//   muruka2-monkey [--seed N] [--frames N] [--dir SANDBOX] [--trace FILE] [--keep]
// The game runs in SANDBOX/program (a fresh temporary folder by default,
// removed afterwards) with its music beside it. Prints one line: the seed,
// the frames run, the scenes reached and the findings. On a finding the run
// stops and FILE (default monkey-SEED.replay) gets the replay script of the
// run, which muruka2-replay --seed SEED reruns exactly (--keep: always).
// Exit status: 0 nothing found, 1 a finding, 2 usage or a script error,
// 3 the game could not start.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "assets/catalogue.h"
#include "game/rules/board.h"
#include "platform/headless/headless_backend.h"
#include "tools/monkey/monkey.h"
#include "tools/replay/script.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr, "usage: muruka2-monkey [--seed N] [--frames N] [--dir SANDBOX] [--trace FILE] [--keep]\n");
  return 2;
}

// Consecutive ticks as one line, so the script reads as a person would write it.
std::vector<std::string> Compressed(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  int ticks = 0;
  auto flush = [&] {
    if (ticks == 1) out.push_back("tick");
    else if (ticks > 1) out.push_back("tick " + std::to_string(ticks));
    ticks = 0;
  };
  for (const auto& line : lines) {
    if (line == "tick") {
      ++ticks;
      continue;
    }
    flush();
    out.push_back(line);
  }
  flush();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t seed = 1;
  long frames = 20000;
  std::string sandboxArg, tracePath;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (arg == "--frames" && i + 1 < argc) frames = std::strtol(argv[++i], nullptr, 10);
    else if (arg == "--dir" && i + 1 < argc) sandboxArg = argv[++i];
    else if (arg == "--trace" && i + 1 < argc) tracePath = argv[++i];
    else if (arg == "--keep") keep = true;
    else return Usage();
  }
  if (tracePath.empty()) tracePath = "monkey-" + std::to_string(seed) + ".replay";
  tracePath = fs::absolute(tracePath).string();

  // The sandbox: the program folder and a neighbour the game must leave alone.
  fs::path sandbox;
  bool ownSandbox = sandboxArg.empty();
  if (ownSandbox) {
    std::string pattern = (fs::temp_directory_path() / "muruka2-monkey.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::perror("muruka2-monkey: mkdtemp");
      return 2;
    }
    sandbox = pattern;
  } else {
    sandbox = fs::absolute(sandboxArg);
    fs::create_directories(sandbox);
  }
  const fs::path program = sandbox / "program";
  fs::create_directories(program);
  fs::create_directories(sandbox / "neighbour");
  std::ofstream(sandbox / "neighbour" / "keep.zbo") << std::string(size_t(StageLength), '1');
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec).parent_path();
  fs::copy_file(self / MusicFileName, program / MusicFileName, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    std::fprintf(stderr, "muruka2-monkey: no %s beside the program: %s\n", MusicFileName, ec.message().c_str());
    return 3;
  }

  std::unique_ptr<TTextRenderer> text;
  try {
    text = std::make_unique<TTextRenderer>(GameFont());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "muruka2-monkey: start-up failed: %s\n", e.what());
    return 3;
  }
  TMonkey monkey(seed, sandbox, program, *text);
  monkey.FrameLimit = frames;

  TReplayScript script({}, fs::current_path().string());
  script.MoreLines = [&monkey](std::string& line) { return monkey.NextLine(line); };
  THeadlessBackend backend([&script](TInputEvent& e, bool wait) { return script.Next(e, wait); });
  script.Backend = &backend;
  script.ProgramDir = program.string();
  monkey.Backend = &backend;

  int status = 0;
  do {
    auto app = std::make_unique<TApplication>(backend, *text);
    script.Application = app.get();
    monkey.Application = app.get();
    std::unique_ptr<TForm1> form;
    try {
      // As an installed game started from its folder: a stray relative
      // write lands in the sandbox, where it is seen.
      fs::current_path(program);
      form = StartUp(*app, program.string(), seed);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "muruka2-monkey: start-up failed: %s\n", e.what());
      status = 3;
      break;
    }
    script.Form = form.get();
    monkey.Form = form.get();
    script.Resume();
    app->Run(*form);
    script.Form = nullptr;
    monkey.Form = nullptr;
    form.reset();
    monkey.Application = nullptr;
    monkey.ProgramEnded();
  } while ((script.TakeRestart() || script.StartFollows()) && script.RunUntilStart());
  monkey.Finish();
  if (status == 0 && script.ExitCode() != 0) status = 2;

  std::string scenes;
  std::string visits;
  for (auto [s, n] : monkey.ScenesReached()) {
    scenes += (scenes.empty() ? "" : " ") + std::to_string(s);
    visits += (visits.empty() ? "" : " ") + std::to_string(s) + ":" + std::to_string(n);
  }
  const auto& findings = monkey.Findings();
  std::printf("seed %llu: %ld frames, scenes %s, %zu error boxes, findings: %s\n", (unsigned long long)seed,
              monkey.Frames(), scenes.c_str(), monkey.ErrorBoxes().size(), findings.empty() ? "none" : "");
  for (const auto& f : findings) std::printf("  finding: %s\n", f.c_str());
  std::printf("  checks by scene: %s\n", visits.c_str());
  std::printf("  end: %s\n", monkey.EndStateValues().c_str());
  for (const auto& [box, count] : monkey.ErrorBoxes()) std::printf("  box x%d: %s\n", count, box.c_str());
  if (!findings.empty() || status == 2 || keep) {
    std::ofstream out(tracePath);
    out << "# Monkey run, seed " << seed << ": muruka2-replay --seed " << seed << " reruns it.\n";
    for (const auto& f : findings) out << "# finding " << f << "\n";
    for (const auto& line : Compressed(monkey.Trace())) out << line << "\n";
    if (!monkey.EndStateValues().empty())
      out << "# the state the run ended in\nprint " << TMonkey::EndState() << "\n";
    std::printf("  script: %s\n", tracePath.c_str());
    if (status == 0 && !findings.empty()) status = 1;
  }
  std::fflush(stdout);
  if (ownSandbox) fs::remove_all(sandbox, ec);
  return status;
}
