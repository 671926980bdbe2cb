// The real Form1 on the headless backend with its display initialised, and
// a blank reference picture to draw what an editor frame should show.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/form1.h"
#include "platform/headless/headless_backend.h"
#include "platform/surface.h"
#include "platform/text_renderer.h"

class EditorFixture : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/muruka-editor-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The smallest MIDI file, so the player opens.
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

  std::unique_ptr<TDirectDrawSurface> Reference() {
    auto picture = std::make_unique<TDirectDrawSurface>(kScreenWidth, kScreenHeight);
    picture->Fill(0);
    return picture;
  }
  void Sprite(TDirectDrawSurface& ref, int image, int x, int y, int pattern) {
    form_->Image(image).Draw(ref, x, y, pattern);
  }
  // Font colour value: red in the lowest byte.
  void SolidText(TDirectDrawSurface& ref, int size, int32_t color, int x, int y, const std::string& text) {
    const uint32_t pixel = PackRGB({uint8_t(color & 255), uint8_t((color >> 8) & 255), uint8_t((color >> 16) & 255)});
    text_->Draw(ref, x, y, size, pixel, true, text);
  }

  // The first differing pixel, as text; empty when the pictures are equal.
  static std::string FirstDifference(const TDirectDrawSurface& a, const TDirectDrawSurface& b) {
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (a.At(x, y) != b.At(x, y)) return "differs at " + std::to_string(x) + "," + std::to_string(y);
    return "";
  }

  std::string dir_;
  std::filesystem::path oldDir_;
  std::unique_ptr<THeadlessBackend> backend_;
  std::unique_ptr<TTextRenderer> text_;
  std::unique_ptr<TApplication> app_;
  std::unique_ptr<TForm1> form_;
};
