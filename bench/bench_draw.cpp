// Cost of the frame's drawing work, side by side with the cheapest possible
// frame: one Fill of the back surface plus one full copy of it (the present).
// At the end each case is printed as a multiple of that baseline.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include <unistd.h>

#include "platform/image_list.h"

namespace {

// A sheet of `count` patterns of w x h with a few transparent pixels, like
// the game's own sheets.
TPictureCollectionItem MakeSheet(int w, int h, int count, bool transparent) {
  TPictureCollectionItem item;
  item.Picture.Width = w * count;
  item.Picture.Height = h;
  item.Picture.BitCount = 8;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * count; ++x)
      item.Picture.Pixels.push_back((x + y) % 7 == 0 ? TRGB{} : TRGB{uint8_t(x * 51), uint8_t(y * 51), 102});
  item.PatternWidth = w;
  item.PatternHeight = h;
  item.Transparent = transparent;
  item.Restore();
  return item;
}

void BM_Baseline_FillAndCopy(benchmark::State& state) {
  TDirectDrawSurface back(ScreenWidth, ScreenHeight), screen(ScreenWidth, ScreenHeight);
  for (auto _ : state) {
    back.Fill(0);
    screen.CopyFrom(back);
    benchmark::DoNotOptimize(screen.Pixels());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline_FillAndCopy);

// The title logo: 200x100 stretched to 440x180 and waved.
void BM_DrawWaveX_TitleLogo(benchmark::State& state) {
  TPictureCollectionItem logo = MakeSheet(200, 100, 1, false);
  TDirectDrawSurface back(ScreenWidth, ScreenHeight);
  int phase = 0;
  for (auto _ : state) {
    logo.DrawWaveX(back, 100, 40, 440, 180, 0, 12, 90, phase++);
    benchmark::DoNotOptimize(back.Pixels());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawWaveX_TitleLogo);

// A full board: 20 x 14 tiles of 32x32 with colour key.
void BM_Draw_FullBoard280(benchmark::State& state) {
  TPictureCollectionItem tiles = MakeSheet(32, 32, 5, true);
  TDirectDrawSurface back(ScreenWidth, ScreenHeight);
  for (auto _ : state) {
    for (int cell = 0; cell < 280; ++cell) tiles.Draw(back, cell % 20 * 32, cell / 20 * 32, cell % 5);
    benchmark::DoNotOptimize(back.Pixels());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Draw_FullBoard280);

// The intro's turning tiles: a full board drawn rotated and scaled.
void BM_DrawRotate_FullBoard280(benchmark::State& state) {
  TPictureCollectionItem tiles = MakeSheet(32, 32, 5, true);
  TDirectDrawSurface back(ScreenWidth, ScreenHeight);
  int angle = 0;
  for (auto _ : state) {
    for (int cell = 0; cell < 280; ++cell)
      tiles.DrawRotate(back, cell % 20 * 32 + 16, cell / 20 * 32 + 16, 28, 28, cell % 5, 0.5, 0.5, angle);
    angle += 3;
    benchmark::DoNotOptimize(back.Pixels());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawRotate_FullBoard280);

// Prints the usual table, then each case's processor time as a multiple of
// the baseline's (processor time, so that a busy machine skews less).
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only on a terminal, so saved output stays plain text.
  TRatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions the mean stands for the case.
      bool single = run.run_type == Run::RT_Iteration;
      bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
      if (run.error_occurred || !(single || mean)) continue;
      nanoseconds_[run.run_name.str()] = run.GetAdjustedCPUTime() *
                                         benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                                         benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto baseline = nanoseconds_.find("BM_Baseline_FillAndCopy");
    if (baseline == nanoseconds_.end() || baseline->second <= 0) return;
    std::printf("\nProcessor time per call as a multiple of one Fill + one full copy (%.0f ns):\n", baseline->second);
    for (const auto& [name, ns] : nanoseconds_)
      std::printf("  %-32s %10.0f ns  %6.2fx\n", name.c_str(), ns, ns / baseline->second);
  }

 private:
  std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
