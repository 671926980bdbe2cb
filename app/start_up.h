// Start-up as every program that runs the game does it (the game itself, the
// replay driver, the benchmarks, the tests): the game's title and face
// handed to the platform, Form1 built and its display initialised.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "platform/text_renderer.h"

// The application's title: the caption of the window and of its boxes.
inline constexpr const char* GameTitle = "ムルカ２";

// The message catalogues' name (DOMAIN.mo).
inline constexpr const char* CatalogueDomain = "muruka2";

// The face of every text the game and its boxes draw.
TFontRequest GameFont();

// Titles the application and its window, builds Form1 (the sound device, the
// MIDI player opening the first of musicPlaces that opens, by default
// "muruka2.mid" in the current directory, FormCreate with dataDir as the
// folder of pass.dat and user/) and initialises its display, which starts
// the frames. A failure (the
// music file, the display) ends start-up: it is thrown for the caller to
// report before the program ends, and no half-built form is left behind, so
// nothing is written.
std::unique_ptr<TForm1> StartUp(TApplication& app, std::string dataDir, uint64_t seed,
                                const std::vector<std::string>& musicPlaces = {MusicFileName});
