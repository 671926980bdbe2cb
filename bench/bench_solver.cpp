// The solver's press beside the game's frames played one by one: the same
// presses (every arrow of every built-in stage's start board, and of the
// boards its first presses lead to), so the two rows' ratio is what skipping
// the quiet dissolve frames saves. Also one whole rating.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "game/rules/drop_rules.h"
#include "game/rules/solver/press.h"
#include "game/rules/solver/rating.h"
#include "game/rules/solver/timed_search.h"
#include "game/rules/stage_table.h"

namespace {

struct TPress {
  std::string Board;
  int32_t TargetsLeft;
  TCell Cell;
};

const std::vector<TPress>& Presses() {
  static const std::vector<TPress> presses = [] {
    std::vector<TPress> all;
    for (int stage = 1; stage <= StageCount; ++stage) {
      const TPressResult start = SettleStart(BuiltInStages[stage]);
      for (const TCell first : ArrowCells(start.Board)) {
        all.push_back({start.Board, start.TargetsLeft, first});
        const TPressResult after = PlayPress(start.Board, start.TargetsLeft, first);
        if (after.Kind != TPressResult::Settled) continue;
        for (const TCell second : ArrowCells(after.Board)) all.push_back({after.Board, after.TargetsLeft, second});
      }
    }
    return all;
  }();
  return presses;
}

// Every frame played, as the game plays them.
int64_t EveryFrame(const TPress& p) {
  TPlayState play;
  play.Board = p.Board;
  play.TargetsLeft = p.TargetsLeft;
  play.Speed = 9;
  LaunchDrop(play, p.Cell.Col * 32, p.Cell.Row * 32);
  int64_t frames = 0;
  for (;; ++frames) {
    if (play.Outcome != ocPlaying) break;
    if (Settled(play)) break;
    if (frames >= 200000) break;
    PlayFrameRules(play);
  }
  return frames;
}

void BM_PressEveryFrame(benchmark::State& state) {
  for (auto _ : state)
    for (const TPress& p : Presses()) benchmark::DoNotOptimize(EveryFrame(p));
  state.counters["presses"] = double(Presses().size());
}
BENCHMARK(BM_PressEveryFrame)->Unit(benchmark::kMillisecond);

void BM_PlayPress(benchmark::State& state) {
  for (auto _ : state)
    for (const TPress& p : Presses()) benchmark::DoNotOptimize(PlayPress(p.Board, p.TargetsLeft, p.Cell));
  state.counters["presses"] = double(Presses().size());
}
BENCHMARK(BM_PlayPress)->Unit(benchmark::kMillisecond);

void BM_RateStage(benchmark::State& state) {
  TRatingLimits limits;
  for (auto _ : state) benchmark::DoNotOptimize(RateStage(BuiltInStages[state.range(0)], limits));
}
BENCHMARK(BM_RateStage)->Arg(25)->Arg(49)->Unit(benchmark::kMillisecond);

// The hint's work from a stage's start, with the game's limits: the settled
// search alone (as before presses while drops fly were counted), and it
// followed by the timed search.
constexpr TSearchLimits HintSettledLimits{200000, 0, 0}, HintTimedLimits{20000, 1000000, 0};

void BM_HintSettled(benchmark::State& state) {
  const TPressResult start = SettleStart(BuiltInStages[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(SolveFrom(start, HintSettledLimits));
}
void BM_HintTimed(benchmark::State& state) {
  const TPressResult start = SettleStart(BuiltInStages[state.range(0)]);
  for (auto _ : state) {
    TTimedSearch timed(HintTimedLimits);
    timed.Begin(start, SolveFrom(start, HintSettledLimits));
    timed.Run();
    benchmark::DoNotOptimize(timed.Result());
  }
}
BENCHMARK(BM_HintSettled)->Arg(9)->Arg(12)->Arg(38)->Arg(49)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintTimed)->Arg(9)->Arg(12)->Arg(38)->Arg(49)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
