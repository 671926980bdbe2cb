// Program entry: the game on the SDL backend, started as every program that
// runs it starts it, and the message loop until Esc or the window is closed.
#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "app/start_up.h"
#include "platform/sdl/fatal_box.h"
#include "platform/sdl/sdl_backend.h"

namespace {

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
    text = std::make_unique<TTextRenderer>(GameFont());
    app = std::make_unique<TApplication>(*backend, *text);
    auto seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    form = StartUp(*app, ProgramFolder(argv[0]), seed);
  } catch (const std::exception& e) {
    // The machine, the font, the music file or the display: the game cannot
    // start, and there is no window to show its own box in.
    ShowFatalBox(GameTitle, e.what());
    return 1;
  }
  app->Run(*form);
  return 0;
}
