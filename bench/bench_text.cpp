// Text drawing as the frames do it: the same string again (the cache), a new
// string each time, and the ending banner's new size almost every frame.
// Also the file dialog's location field fitting a path of growing length on
// every repaint: its cost should grow no faster than the path.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/start_up.h"
#include "platform/box_painter.h"
#include "platform/surface.h"
#include "platform/text_renderer.h"

namespace {

const std::string BannerText = "やったゾボ！修行完了ゾボ！";

void BM_TextCachedString(benchmark::State& state) {
  TTextRenderer text{GameFont()};
  TDirectDrawSurface surface(ScreenWidth, ScreenHeight);
  const int points = int(state.range(0));
  for (auto _ : state) text.Draw(surface, 20, 100, points, 0xFFFF00, false, BannerText);
  state.counters["rasterised"] = double(text.RasterCount());
}
BENCHMARK(BM_TextCachedString)->Arg(20)->Arg(60);

void BM_TextNewString(benchmark::State& state) {
  TTextRenderer text{GameFont()};
  TDirectDrawSurface surface(ScreenWidth, ScreenHeight);
  const int points = int(state.range(0));
  long n = 0;
  for (auto _ : state) text.Draw(surface, 20, 100, points, 0xFFFF00, false, BannerText + std::to_string(n++));
}
BENCHMARK(BM_TextNewString)->Arg(20)->Arg(60);

// The banner grows through sizes 1..80; each cycle starts from an empty
// renderer so that every size is new to it, as in the ending.
void BM_TextNewSize(benchmark::State& state) {
  std::unique_ptr<TTextRenderer> text;
  TDirectDrawSurface surface(ScreenWidth, ScreenHeight);
  int points = 80;
  for (auto _ : state) {
    if (points == 80) {
      state.PauseTiming();
      text = std::make_unique<TTextRenderer>(GameFont());
      points = 0;
      state.ResumeTiming();
    }
    ++points;
    text->Draw(surface, 20, 100, points, 0xFFFF00, false, BannerText);
  }
}
BENCHMARK(BM_TextNewSize);

// A path of state.range(0) bytes cut to the location field's width.
void BM_FitPathFromLeft(benchmark::State& state) {
  TTextRenderer text{GameFont()};
  std::string path;
  while (path.size() < size_t(state.range(0))) path += "/ステージ" + std::to_string(path.size());
  path.resize(size_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(FitFromLeft(text, BoxFontPoints, path, 390));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FitPathFromLeft)->Arg(100)->Arg(800)->Arg(3800)->Complexity();

}  // namespace

BENCHMARK_MAIN();
