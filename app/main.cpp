// Program entry: the application titled "ムルカ２", its window Form1, and the
// message loop until Esc or the window is closed.
#include <unistd.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "app/form1.h"
#include "platform/errors.h"
#include "platform/sdl/fatal_box.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/text_renderer.h"

namespace {
const char* const kTitle = "ムルカ２";

std::string ProgramFolder(const char* argv0) {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0);
  return exe.parent_path().string();
}
}  // namespace

int main(int, char** argv) {
  std::unique_ptr<TSdlBackend> backend;
  std::unique_ptr<TTextRenderer> text;
  std::unique_ptr<TApplication> app;
  std::unique_ptr<TForm1> form;
  try {
    backend = std::make_unique<TSdlBackend>();
    text = std::make_unique<TTextRenderer>();
    app = std::make_unique<TApplication>(*backend, *text);
    app->Title = kTitle;
    backend->SetWindowTitle(kTitle);
    auto seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    form = std::make_unique<TForm1>(*app, ProgramFolder(argv[0]), seed);
  } catch (const std::exception& e) {
    // The music file, the font or the machine: the game cannot start.
    ShowFatalBox(kTitle, e.what());
    return 1;
  }

  try {
    // The first showing of the window initialises the display.
    form->DXDraw1.Initialize();
  } catch (const EDXDrawError& e) {
    ShowFatalBox(kTitle, e.what());
    return 1;
  }
  app->Run(*form);
  return 0;
}
