// Cost of the ending banner's text, whose font size grows every frame (a new
// size each frame, so the renderer's caches miss), side by side with the
// title's four texts (the same sizes every frame, so the caches hit). One
// iteration is one whole banner: the frames of a 5.1 s banner at 60 frames
// per second (LagCount 16). RSS counters are the process's resident size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/start_up.h"
#include "platform/canvas.h"
#include "platform/surface.h"
#include "platform/text_renderer.h"

namespace {

constexpr int Lag = 16;
constexpr int BannerEnd = 5100;
const std::string BannerText = "修行完了";

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * 4096.0 / (1024.0 * 1024.0);
}

// The banner's text as its frame draws it, for every frame of one banner.
long DrawWholeBanner(TTextRenderer& text, TDirectDrawSurface& back) {
  long frames = 0;
  for (int clock = Lag; clock < BannerEnd; clock += Lag, ++frames) {
    const int size = clock / 10;
    const int width = text.TextWidth(size, BannerText), height = text.TextHeight(size);
    text.Draw(back, 320 - width / 2, 200 - height / 2, size, 0x123456, false, BannerText);
  }
  return frames;
}

// A fresh renderer each banner: every size is new to it, as in the game.
void BM_BannerText_FreshRenderer(benchmark::State& state) {
  TDirectDrawSurface back(ScreenWidth, ScreenHeight);
  long frames = 0, rasters = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto text = std::make_unique<TTextRenderer>(GameFont());
    state.ResumeTiming();
    frames += DrawWholeBanner(*text, back);
    rasters += text->RasterCount();
    benchmark::DoNotOptimize(back.Pixels());
  }
  state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  state.counters["rasters_per_frame"] = double(rasters) / double(frames);
  state.counters["RSS_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_BannerText_FreshRenderer)->Unit(benchmark::kMillisecond);

// The same renderer again and again: the second banner of a run.
void BM_BannerText_SecondBanner(benchmark::State& state) {
  TDirectDrawSurface back(ScreenWidth, ScreenHeight);
  TTextRenderer text{GameFont()};
  const double before = ResidentMegabytes();
  DrawWholeBanner(text, back);
  // What one banner leaves in the renderer's caches.
  state.counters["RSS_growth_MB"] = ResidentMegabytes() - before;
  const long rastersBefore = text.RasterCount();
  long frames = 0;
  for (auto _ : state) {
    frames += DrawWholeBanner(text, back);
    benchmark::DoNotOptimize(back.Pixels());
  }
  state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  state.counters["rasters_per_frame"] = double(text.RasterCount() - rastersBefore) / double(frames);
  state.counters["RSS_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_BannerText_SecondBanner)->Unit(benchmark::kMillisecond);

// One banner frame at a font size the renderer has not seen yet: the
// first, middle and last sizes of the banner.
void BM_BannerText_OneNewSize(benchmark::State& state) {
  TDirectDrawSurface back(ScreenWidth, ScreenHeight);
  const int size = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto text = std::make_unique<TTextRenderer>(GameFont());
    state.ResumeTiming();
    const int width = text->TextWidth(size, BannerText), height = text->TextHeight(size);
    text->Draw(back, 320 - width / 2, 200 - height / 2, size, 0x123456, false, BannerText);
    benchmark::DoNotOptimize(back.Pixels());
    state.PauseTiming();
    text.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BannerText_OneNewSize)->Arg(5)->Arg(250)->Arg(509)->Unit(benchmark::kMillisecond);

// The title's four texts for as many frames as one banner has.
void BM_TitleTexts_SameFrames(benchmark::State& state) {
  TDirectDrawSurface back(ScreenWidth, ScreenHeight);
  TTextRenderer text{GameFont()};
  const std::string select = "SELECT START STAGE (1-50)", stage = "17";
  long frames = 0;
  for (auto _ : state) {
    for (int clock = Lag; clock < BannerEnd; clock += Lag, ++frames) {
      text.Draw(back, 320 - text.TextWidth(16, select) / 2, 200, 16, uint32_t(clock) * 2654435761u >> 8, false,
                select);
      text.Draw(back, 320 - text.TextWidth(30, stage) / 2, 230, 30, 0xFFFFFF, false, stage);
      text.Draw(back, 240, 400, 24, 0xFFFF00, false, "[Esc] : EXIT");
      text.Draw(back, 5, 442, 26, 0xFF0000, false, "Copyright (C) 2026 Zobolux-Soft");
    }
    benchmark::DoNotOptimize(back.Pixels());
  }
  state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  state.counters["RSS_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_TitleTexts_SameFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
