// The real Form1 on the headless backend in a fresh program folder, with
// the display initialised so frames draw; and picture helpers.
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

// A box of pixels, right and bottom exclusive; empty when nothing matched.
struct TBox {
  int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
  bool Empty() const { return Right < 0; }
  int CentreX() const { return (Left + Right) / 2; }
  int CentreY() const { return (Top + Bottom) / 2; }
};

// The box around the pixels within an area that pass a test.
template <typename TTest>
TBox FindPixels(const TDirectDrawSurface& picture, int left, int top, int right, int bottom, TTest test) {
  TBox box;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (!test(picture.At(x, y))) continue;
      box.Left = std::min(box.Left, x);
      box.Top = std::min(box.Top, y);
      box.Right = std::max(box.Right, x + 1);
      box.Bottom = std::max(box.Bottom, y + 1);
    }
  }
  return box;
}

// The surface pixel of a font colour value (red in the value's lowest byte).
inline uint32_t PixelOfColor(int32_t v) {
  return PackRGB({uint8_t(v & 255), uint8_t((v >> 8) & 255), uint8_t((v >> 16) & 255)});
}

// True when the two pictures agree everywhere in the area.
inline bool SameArea(const TDirectDrawSurface& a, const TDirectDrawSurface& b, int left, int top, int right,
                     int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (a.At(x, y) != b.At(x, y)) return false;
  return true;
}

class ScreenFixture : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/muruka-screens-XXXXXX";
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
    // The pointer sprite away from everything the tests look at.
    form_->GameState.MouseX = 630;
    form_->GameState.MouseY = 200;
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

  // One frame with the given LagCount.
  void Frame(int lag = 16) { form_->DXTimer1Timer(lag); }
  const TDirectDrawSurface& Picture() const { return backend_->LastPicture(); }
  TGameState& State() { return form_->GameState; }
  int WaveHandle(TSoundIndex s) const { return form_->DXWaveList1.Items.at(size_t(s)).Handle(); }

  // A black picture to draw the expected sprites on.
  std::unique_ptr<TDirectDrawSurface> Reference() {
    auto picture = std::make_unique<TDirectDrawSurface>(kScreenWidth, kScreenHeight);
    picture->Fill(0);
    return picture;
  }

  std::string dir_;
  std::filesystem::path oldDir_;
  std::unique_ptr<THeadlessBackend> backend_;
  std::unique_ptr<TTextRenderer> text_;
  std::unique_ptr<TApplication> app_;
  std::unique_ptr<TForm1> form_;
};
