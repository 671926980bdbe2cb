// The display: one 640x480 back surface that the game clears, draws on and
// presents once per frame, in full screen or in a window.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/image_list.h"
#include "platform/surface.h"

class TBackend;
class TTextRenderer;

enum TDXDrawOption { doFullScreen = 1 };

class TDXDraw {
 public:
  TDXDraw(TBackend& backend, TTextRenderer& text);

  // Runs at the end of Initialize and at the start of Finalize.
  std::function<void()> OnInitialize;
  std::function<void()> OnFinalize;
  // The image list whose items are cut at every Initialize and dropped at
  // every Finalize.
  TDXImageList* ImageList = nullptr;

  int Options = doFullScreen;
  TColorTable ColorTable{};
  TColorTable DefColorTable{};

  TDirectDrawSurface& Surface() { return surface_; }

  // Opens the screen (or window), cuts every sheet, then runs OnInitialize.
  // Throws EDXDrawError ("ディスプレイモードを変更できません (640x480 8bit)") when it
  // cannot; the display then stays uninitialised.
  void Initialize();
  // When initialised: drops the patterns, runs OnFinalize, releases the
  // canvas and the screen. Does nothing when not initialised.
  void Finalize();
  bool Initialized() const { return initialized_; }

  // True when initialised and the screen is not lost. A lost screen is
  // restored first (sheets cut again) when it comes back.
  bool CanDraw();

  // Presents the back surface, with any open box drawn over it. Throws
  // std::logic_error while the canvas is held. Does nothing when not
  // initialised. Paced by the vertical blank.
  void Flip();
  // Presents the last finished frame again with the overlays (used while a
  // box or dialog is open and no frame runs).
  void Repaint();

  // Painters of the boxes and dialogs, drawn over every presented picture.
  using TOverlay = std::function<void(TDirectDrawSurface&)>;
  void SetOverlay(TOverlay overlay) { overlay_ = std::move(overlay); }

  // Hides the system pointer over the picture (the game draws its own).
  void HideCursor();
  // Called just before the game draws its pointer sprite of w x h at (x, y):
  // keeps the pixels it covers. While a box or dialog is shown with its own
  // pointer, the game's one, frozen where the box opened, is left out.
  void KeepUnderPointer(int x, int y, int w, int h);

  // The last presented picture (with overlays), for screenshots.
  const TDirectDrawSurface& LastPresented() const { return lastHadOverlay_ ? presented_ : frame_; }

 private:
  TBackend& backend_;
  TTextRenderer& text_;
  TDirectDrawSurface surface_{ScreenWidth, ScreenHeight};
  TDirectDrawSurface frame_{ScreenWidth, ScreenHeight};      // the last flipped back surface
  TDirectDrawSurface presented_{ScreenWidth, ScreenHeight};  // frame_ plus overlays
  bool lastHadOverlay_ = false;
  TOverlay overlay_;
  bool initialized_ = false;
  bool lost_ = false;
  bool cursorHidden_ = false;
  // The pixels under the game's pointer: kept for the frame being drawn,
  // and for the frame last flipped.
  struct TUnderPointer {
    int X = 0, Y = 0, W = 0, H = 0;
    std::vector<uint32_t> Pixels;
  };
  TUnderPointer drawingUnder_, flippedUnder_;
  void PresentWithOverlay();
};
