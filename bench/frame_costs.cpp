// muruka2-frame-costs: the frame of each scene at its heaviest moment
// (bench/frame_scenes.cpp), timed one frame at a time on the wall clock, with
// no benchmark library, so the same program runs natively and in the page.
// The same frame runs again and again, so the median is its cost and the
// slowest only says how busy the machine was (the page's clock has a grain
// of 5 us when served cross-origin isolated, as scripts/serve-web does).
// One line a scene:
//   SCENE frames=N median_us=M
// beside a baseline of one clear and one full copy of the picture, and the
// start-up to the first presented frame. bench/web runs it both ways and
// prints the ratios. --scene times one scene alone (to profile it).
//   muruka2-frame-costs [--frames N] [--scene NAME]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/frame_scenes.h"
#include "platform/surface.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

using TClock = std::chrono::steady_clock;

double MicrosSince(TClock::time_point start) {
  return std::chrono::duration<double, std::micro>(TClock::now() - start).count();
}

// Measures in microseconds a frame.
struct TCost {
  std::vector<double> Measures;
  void Add(double us) { Measures.push_back(us); }
  double Median() const {
    std::vector<double> v = Measures;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
};

void Report(const char* name, const TCost& cost) {
  std::printf("%s frames=%zu median_us=%.1f\n", name, cost.Measures.size(), cost.Median());
  std::fflush(stdout);
#ifdef __EMSCRIPTEN__
  // The page draws and answers between scenes (the program yields here
  // only, as the game yields once a frame).
  emscripten_sleep(0);
#endif
}

// The scene's frames from the same state each time: the state a scene block
// moves on is put back first, untimed.
TCost SceneFrames(const TFrameScene& scene, int frames) {
  TCost cost;
  if (scene.FreshText) {
    for (int i = 0; i < frames; ++i) {
      auto game = std::make_unique<TBenchGame>();
      scene.Set(game->Form->Game.GameState);
      const auto start = TClock::now();
      game->Form->DXTimer1Timer(16);
      cost.Add(MicrosSince(start));
    }
    return cost;
  }
  TBenchGame& game = BenchGame();
  scene.Set(game.Form->Game.GameState);
  const TGameState start = game.Form->Game.GameState;
  for (int i = 0; i < frames; ++i) {
    game.Form->Game.GameState = start;
    const auto t = TClock::now();
    game.Form->DXTimer1Timer(16);
    cost.Add(MicrosSince(t));
  }
  return cost;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 300;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) {
      only = argv[++i];
    } else {
      std::fprintf(stderr, "usage: muruka2-frame-costs [--frames N] [--scene NAME]\n");
      return 2;
    }
  }
  if (!only.empty()) {
    const TFrameScene& scene = FrameScene(only);
    Report(scene.Name, SceneFrames(scene, frames));
    RemoveProgramDir();
    return 0;
  }
  // A fresh game for each of these frames costs a font load: fewer of them.
  const int freshFrames = std::min(frames, 40);

  TCost startUp;
  for (int i = 0; i < std::min(frames, 10); ++i) {
    const auto start = TClock::now();
    TBenchGame game;
    game.Form->DXTimer1Timer(16);
    startUp.Add(MicrosSince(start));
  }
  Report("StartUpToFirstFrame", startUp);

  TBenchGame& game = BenchGame();
  TDirectDrawSurface& back = game.Form->Game.Surface();
  TDirectDrawSurface front(back.Width(), back.Height());
  TCost baseline;
  for (int i = 0; i < frames; ++i) {
    const auto start = TClock::now();
    back.Fill(0);
    front.CopyFrom(back);
    baseline.Add(MicrosSince(start));
  }
  Report("Baseline_FillAndCopy", baseline);

  for (const TFrameScene& scene : FrameScenes())
    Report(scene.Name, SceneFrames(scene, scene.FreshText ? freshFrames : frames));
  RemoveProgramDir();
  return 0;
}
