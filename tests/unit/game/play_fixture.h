// The real Form1 on the headless backend, display initialised, with a
// reference picture to draw what a frame should show.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/form1.h"
#include "game/rules/board.h"
#include "game/rules/drop_rules.h"
#include "platform/headless/headless_backend.h"
#include "platform/surface.h"
#include "platform/text_renderer.h"

// The surface pixel of a font colour value (red in the value's lowest byte).
inline uint32_t PixelOfColor(int32_t v) {
  return PackRGB({uint8_t(v & 255), uint8_t((v >> 8) & 255), uint8_t((v >> 16) & 255)});
}

// The first pixel where two pictures differ inside an area, as text; empty when equal.
inline std::string FirstDifference(const TDirectDrawSurface& a, const TDirectDrawSurface& b, int left,
                                   int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (a.At(x, y) != b.At(x, y)) return "differs at " + std::to_string(x) + "," + std::to_string(y);
  return "";
}

class PlayFixture : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/muruka-play-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The smallest MIDI file: a header and one empty track.
    std::ofstream midi(dir_ + "/muruka2.mid", std::ios::binary);
    const char bytes[] = "MThd\0\0\0\6\0\0\0\1\0\x60" "MTrk\0\0\0\4\0\xFF\x2F\0";
    midi.write(bytes, sizeof bytes - 1);
    midi.close();
    oldDir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    backend_ = std::make_unique<THeadlessBackend>([](TInputEvent&, bool) { return false; });
    text_ = std::make_unique<TTextRenderer>();
    app_ = std::make_unique<TApplication>(*backend_, *text_);
    form_ = std::make_unique<TForm1>(*app_, dir_, 1);
    form_->DXDraw1.Initialize();
    // The pointer in the status strip, left of every button and text it could hide.
    State().MouseX = 260;
    State().MouseY = 470;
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

  TGameState& State() { return form_->GameState; }
  void Frame(int lag = 16) { form_->DXTimer1Timer(lag); }
  const TDirectDrawSurface& Picture() const { return backend_->LastPicture(); }

  // Starts a stage string as stage `stage` (its board replaced) and enters play.
  void Play(const std::string& stageString, int32_t stage = 1) {
    State().Stage = stage;
    StartStage(State());
    State().Board = BuildBoard(stageString);
    State().Scene = scPlay;
    State().PendingSound = 0;
  }

  std::unique_ptr<TDirectDrawSurface> Reference() {
    auto picture = std::make_unique<TDirectDrawSurface>(kScreenWidth, kScreenHeight);
    picture->Fill(0);
    return picture;
  }
  void Sprite(TDirectDrawSurface& ref, int image, int x, int y, int pattern) {
    form_->Image(image).Draw(ref, x, y, pattern);
  }
  void Text(TDirectDrawSurface& ref, int size, int32_t color, int x, int y, const std::string& text) {
    text_->Draw(ref, x, y, size, PixelOfColor(color), false, text);
  }
  int Centred(int size, const std::string& text) { return 320 - text_->TextWidth(size, text) / 2; }
  void Pointer(TDirectDrawSurface& ref) { Sprite(ref, imgPointer, State().MouseX, State().MouseY, 0); }

  std::string dir_;
  std::filesystem::path oldDir_;
  std::unique_ptr<THeadlessBackend> backend_;
  std::unique_ptr<TTextRenderer> text_;
  std::unique_ptr<TApplication> app_;
  std::unique_ptr<TForm1> form_;
};
