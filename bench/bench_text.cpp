// Text drawing as the frames do it: the same string again (the cache), a new
// string each time, and the ending banner's new size almost every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/surface.h"
#include "platform/text_renderer.h"

namespace {

const std::string kBanner = "やったゾボ！修行完了ゾボ！";

void BM_TextCachedString(benchmark::State& state) {
  TTextRenderer text;
  TDirectDrawSurface surface(kScreenWidth, kScreenHeight);
  const int points = int(state.range(0));
  for (auto _ : state) text.Draw(surface, 20, 100, points, 0xFFFF00, false, kBanner);
  state.counters["rasterised"] = double(text.RasterCount());
}
BENCHMARK(BM_TextCachedString)->Arg(20)->Arg(60);

void BM_TextNewString(benchmark::State& state) {
  TTextRenderer text;
  TDirectDrawSurface surface(kScreenWidth, kScreenHeight);
  const int points = int(state.range(0));
  long n = 0;
  for (auto _ : state) text.Draw(surface, 20, 100, points, 0xFFFF00, false, kBanner + std::to_string(n++));
}
BENCHMARK(BM_TextNewString)->Arg(20)->Arg(60);

// The banner grows through sizes 1..80; each cycle starts from an empty
// renderer so that every size is new to it, as in the ending.
void BM_TextNewSize(benchmark::State& state) {
  std::unique_ptr<TTextRenderer> text;
  TDirectDrawSurface surface(kScreenWidth, kScreenHeight);
  int points = 80;
  for (auto _ : state) {
    if (points == 80) {
      state.PauseTiming();
      text = std::make_unique<TTextRenderer>();
      points = 0;
      state.ResumeTiming();
    }
    ++points;
    text->Draw(surface, 20, 100, points, 0xFFFF00, false, kBanner);
  }
}
BENCHMARK(BM_TextNewSize);

}  // namespace

BENCHMARK_MAIN();
