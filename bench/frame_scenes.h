// The heaviest moment of each scene, set up once for every program that
// measures frame costs: bench_frames (Google Benchmark, native) and
// muruka2-frame-costs (its own timing, so it runs in the page too).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "platform/headless/headless_backend.h"

// A fresh program folder with the smallest playable MIDI file in it, kept
// for the life of the run and entered as the working directory.
const std::string& ProgramDir();
// Removes it; the run ends after this.
void RemoveProgramDir();

// The real game started as the program starts it; the input source never
// has anything, so only DXTimer1Timer runs frames.
struct TBenchGame {
  THeadlessBackend Backend{[](TInputEvent&, bool) { return false; }};
  TTextRenderer Text{GameFont()};
  TApplication App{Backend, Text};
  std::unique_ptr<TForm1> Form = StartUp(App, ProgramDir(), 1);
};
TBenchGame& BenchGame();

// A scene at its heaviest. With FreshText, every frame asks the text
// renderer for a size it has never made, as the growing ending banner does
// in the game: each frame is timed on a game of its own.
struct TFrameScene {
  const char* Name;
  void (*Set)(TGameState&);
  bool FreshText = false;
};
const std::vector<TFrameScene>& FrameScenes();
const TFrameScene& FrameScene(const std::string& name);
