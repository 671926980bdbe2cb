// The cost of one whole frame in each scene at its heaviest moment, beside a
// baseline of one clear and one full copy of the back surface measured in the
// same run; also start-up to the first presented frame, the heaviest frame
// while a hint search or the editor's check runs beside the frames, and peak
// memory.
// Run through bench/run, which prints the ratios.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/start_up.h"
#include "bench/frame_scenes.h"
#include "editor/stage_check.h"
#include "game/attempt.h"
#include "game/rules/drop_rules.h"
#include "game/rules/stage_table.h"
#include "platform/headless/headless_backend.h"
#include "platform/surface.h"
#include "platform/worker_thread.h"

namespace {

// Runs one frame per iteration from the same state each time: the state a
// scene block moves on is put back first (an assignment into buffers of the
// same size, small beside a frame).
void FrameFrom(benchmark::State& state, const std::function<void(TGameState&)>& set) {
  TBenchGame& game = BenchGame();
  set(game.Form->Game.GameState);
  const TGameState start = game.Form->Game.GameState;
  for (auto _ : state) {
    game.Form->Game.GameState = start;
    game.Form->DXTimer1Timer(16);
    benchmark::DoNotOptimize(game.Backend.PresentCount);
  }
}

// A scene whose every frame needs text sizes never made: a fresh game per
// frame (not timed) gives the renderer no earlier sizes.
void FreshFrames(benchmark::State& state, void (*set)(TGameState&)) {
  ProgramDir();
  std::unique_ptr<TBenchGame> game;
  for (auto _ : state) {
    state.PauseTiming();
    game.reset();
    game = std::make_unique<TBenchGame>();
    set(game->Form->Game.GameState);
    state.ResumeTiming();
    game->Form->DXTimer1Timer(16);
    benchmark::DoNotOptimize(game->Backend.PresentCount);
  }
}

void BM_Baseline_FillAndCopy(benchmark::State& state) {
  TBenchGame& game = BenchGame();
  TDirectDrawSurface& back = game.Form->Game.Surface();
  TDirectDrawSurface front(ScreenWidth, ScreenHeight);
  for (auto _ : state) {
    back.Fill(0);
    front.CopyFrom(back);
    benchmark::DoNotOptimize(front.Pixels());
    benchmark::ClobberMemory();
  }
}

// Each scene at its heaviest (bench/frame_scenes.cpp).
void BM_Frame(benchmark::State& state, const char* name) {
  const TFrameScene& scene = FrameScene(name);
  if (scene.FreshText) FreshFrames(state, scene.Set);
  else FrameFrom(state, scene.Set);
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
  ProgramDir();
  for (auto _ : state) {
    TBenchGame game;
    game.Form->DXTimer1Timer(16);
    if (game.Backend.PresentCount != 1) state.SkipWithError("the first frame was not presented");
  }
}

// --- A hint search beside the frames ---

// The real program's way with background work (a worker thread beside the
// frames) on the headless picture.
class TThreadedBackend : public THeadlessBackend {
 public:
  explicit TThreadedBackend(TSource source) : THeadlessBackend(std::move(source)) {}
  void RunInBackground(std::shared_ptr<TBackgroundJob> job) override { worker_.Post(std::move(job)); }

 private:
  TWorkerThread worker_;
};

struct TThreadedGame {
  // `source`: the input a box's loop looks for between its frames; none
  // by default.
  explicit TThreadedGame(THeadlessBackend::TSource source = {}) : Backend(std::move(source)) {}
  TThreadedBackend Backend;
  TTextRenderer Text{GameFont()};
  TApplication App{Backend, Text};
  std::unique_ptr<TForm1> Form = StartUp(App, ProgramDir(), 1);
};

// Stage 49 just started, the largest search of the built-in stages.
void SetStage49(TGameState& gs) {
  FillStageTable(gs);
  gs.Stage = 49;
  gs.Play.Speed = 9;
  StartStage(gs);
  gs.Scene = scPlay;
  gs.Play.PendingSound = 0;
}

// Frames of stage 49, timed one by one on the wall clock; with `search`, H
// is pressed whenever no search is under way, so the worker is busy all the
// time. Reports the heaviest frame and how many frames each answer took.
void Stage49Frames(benchmark::State& state, bool search) {
  ProgramDir();
  TThreadedGame game;
  TGameState& gs = game.Form->Game.GameState;
  SetStage49(gs);
  double heaviest = 0;
  int64_t searches = 0, searchingFrames = 0;
  for (auto _ : state) {
    if (search && !gs.HintSearching) {
      state.PauseTiming();
      uint16_t key = VK_H;
      game.Form->FormKeyDown(key, TShiftState{});
      ++searches;
      state.ResumeTiming();
    }
    searchingFrames += gs.HintSearching;
    const auto start = std::chrono::steady_clock::now();
    game.Form->DXTimer1Timer(16);
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    heaviest = std::max(heaviest, us);
    benchmark::DoNotOptimize(game.Backend.PresentCount);
  }
  state.counters["heaviest_us"] = heaviest;
  if (search) state.counters["frames_per_answer"] = double(searchingFrames) / double(std::max<int64_t>(searches, 1));
}

void BM_Frame_Stage49(benchmark::State& state) { Stage49Frames(state, false); }
void BM_Frame_Stage49_HintSearching(benchmark::State& state) { Stage49Frames(state, true); }

// The editor's check (F5) on stage 49 as a player meets it: the wait box's
// loop runs the editor's frames while the worker searches. A frame is the
// time between two looks of the box's loop for input, with the clock moved
// on 16 ms at each look, so the key and the boxes opening count too. Each
// answer is taken at once and F5 pressed again, so the worker is busy all
// the time. Without `check`, the same editor under an answer's box with
// nothing beside it.
void EditorCheckFrames(benchmark::State& state, bool check) {
  ProgramDir();
  using TClock = std::chrono::steady_clock;
  TClock::time_point last{};
  double heaviest = 0;
  int64_t checks = 0, checkingFrames = 0;
  bool more = true;
  uint32_t clock = 0;
  std::string answer;
  TThreadedGame* game = nullptr;
  TThreadedGame g([&](TInputEvent& event, bool) {
    const TClock::time_point now = TClock::now();
    if (last != TClock::time_point{})
      heaviest = std::max(heaviest, std::chrono::duration<double, std::micro>(now - last).count());
    last = now;
    more = more && state.KeepRunning();
    const bool answered = check && game->App.OpenBoxText() != StageCheckWaitText;
    if (answered) answer = game->App.OpenBoxText();
    checkingFrames += check && !answered;
    clock += 16;
    game->Backend.SetMilliseconds(clock);
    if (more && !answered) return false;
    // OK on the answer, or Cancel on the wait box once the run is over.
    event.Kind = TInputEvent::evBoxAnswer;
    event.Text = "ok";
    return true;
  });
  game = &g;
  TGameState& gs = g.Form->Game.GameState;
  gs.Scene = scEditor;
  gs.Stage = 0;
  gs.EditStage = BuiltInStages[49];
  gs.EditName = "NoTitle";
  if (!check) g.App.MessageBox("14手で解けます");
  while (check && more) {
    uint16_t key = VK_F5;
    g.Form->FormKeyDown(key, TShiftState{});
    ++checks;
  }
  if (check && answer.find("手で解けます") == std::string::npos)
    state.SkipWithError(("stage 49 was not solved: " + answer).c_str());
  state.counters["heaviest_us"] = heaviest;
  if (check) state.counters["frames_per_answer"] = double(checkingFrames) / double(std::max<int64_t>(checks, 1));
}

void BM_Frame_Editor49(benchmark::State& state) { EditorCheckFrames(state, false); }
void BM_Frame_Editor49_Checking(benchmark::State& state) { EditorCheckFrames(state, true); }

void BM_HintSearch_InsideOneFrame(benchmark::State& state) {
  // What one frame would cost if the search ran in it instead of beside it.
  TGameState gs;
  SetStage49(gs);
  THeadlessBackend backend([](TInputEvent&, bool) { return false; });
  TBackgroundSearch search(backend);
  for (auto _ : state) {
    search.StartFromPlay(gs.Play);
    const auto answer = search.TakeAnswer();
    if (!answer || answer->Verdict != TSearchVerdict::Solved) state.SkipWithError("stage 49 was not solved");
  }
}

}  // namespace

BENCHMARK(BM_Baseline_FillAndCopy);
BENCHMARK_CAPTURE(BM_Frame, Logo, "Logo")->Name("BM_Frame_Logo");
BENCHMARK_CAPTURE(BM_Frame, Title, "Title")->Name("BM_Frame_Title");
BENCHMARK_CAPTURE(BM_Frame, PlayLive, "PlayLive")->Name("BM_Frame_PlayLive");
BENCHMARK_CAPTURE(BM_Frame, PlayCleared, "PlayCleared")->Name("BM_Frame_PlayCleared");
BENCHMARK_CAPTURE(BM_Frame, Editor, "Editor")->Name("BM_Frame_Editor");
BENCHMARK_CAPTURE(BM_Frame, EndingBanner, "EndingBanner")->Name("BM_Frame_EndingBanner")->Iterations(40);
BENCHMARK_CAPTURE(BM_Frame, EndingBannerSameSize, "EndingBannerSameSize")->Name("BM_Frame_EndingBannerSameSize");
BENCHMARK_CAPTURE(BM_Frame, EndingMessages, "EndingMessages")->Name("BM_Frame_EndingMessages");
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_Stage49)->UseRealTime()->Iterations(3000);
BENCHMARK(BM_Frame_Stage49_HintSearching)->UseRealTime()->Iterations(3000);
BENCHMARK(BM_Frame_Editor49)->UseRealTime()->Iterations(3000);
BENCHMARK(BM_Frame_Editor49_Checking)->UseRealTime()->Iterations(3000);
BENCHMARK(BM_HintSearch_InsideOneFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::fprintf(stderr, "peak memory: %ld KiB\n", usage.ru_maxrss);
  RemoveProgramDir();
  return 0;
}
