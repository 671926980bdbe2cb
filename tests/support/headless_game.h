// The real game on the headless backend, in a fresh program folder that is
// the working directory: the base of every fixture that draws real frames.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/start_up.h"
#include "platform/headless/headless_backend.h"
#include "platform/surface.h"
#include "platform/text_renderer.h"

// The surface pixel of a font colour value (red in the value's lowest byte).
inline uint32_t PixelOfColor(int32_t v) {
  return PackRGB({uint8_t(v & 255), uint8_t((v >> 8) & 255), uint8_t((v >> 16) & 255)});
}

class HeadlessGameFixture : public testing::Test {
 protected:
  // The folder, backend, text and application; the form comes with
  // StartForm, so a case can prepare the folder first.
  void SetUp() override {
    char pattern[] = "/tmp/muruka-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    oldDir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    backend_ = std::make_unique<THeadlessBackend>([](TInputEvent&, bool) { return false; });
    text_ = std::make_unique<TTextRenderer>(GameFont());
    app_ = std::make_unique<TApplication>(*backend_, *text_);
  }

  void TearDown() override {
    form_.reset();
    app_.reset();
    text_.reset();
    backend_.reset();
    std::error_code ec;
    std::filesystem::current_path(oldDir_, ec);
    std::filesystem::remove_all(dir_, ec);
  }

  // The smallest MIDI file: a header and one empty track, so the player opens.
  void WriteSmallMidi() {
    std::ofstream midi(dir_ + "/muruka2.mid", std::ios::binary);
    const char bytes[] = "MThd\0\0\0\6\0\0\0\1\0\x60" "MTrk\0\0\0\4\0\xFF\x2F\0";
    midi.write(bytes, sizeof bytes - 1);
  }

  // Starts the game as the program does: Form1 built, display initialised.
  void StartForm() { form_ = StartUp(*app_, dir_, 1); }

  TGameState& State() { return form_->Game.GameState; }
  // One frame with the given LagCount.
  void Frame(int lag = 16) { form_->DXTimer1Timer(lag); }
  const TDirectDrawSurface& Picture() const { return backend_->LastPicture(); }

  // A black picture to draw the expected sprites on.
  std::unique_ptr<TDirectDrawSurface> Reference() {
    auto picture = std::make_unique<TDirectDrawSurface>(ScreenWidth, ScreenHeight);
    picture->Fill(0);
    return picture;
  }
  void Sprite(TDirectDrawSurface& ref, int image, int x, int y, int pattern) {
    form_->Game.Image(image).Draw(ref, x, y, pattern);
  }

  std::string dir_;
  std::filesystem::path oldDir_;
  std::unique_ptr<THeadlessBackend> backend_;
  std::unique_ptr<TTextRenderer> text_;
  std::unique_ptr<TApplication> app_;
  std::unique_ptr<TForm1> form_;
};
