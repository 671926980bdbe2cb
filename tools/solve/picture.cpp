/*
 * Starts the game on a headless backend in a scratch folder, lets it paint each stage grid on its
 * own surface, and copies the board's part of that surface into a PNG. One game and one board
 * surface serve all stages of a call. Output paths are made absolute before the start, and the
 * working folder is put back at the end.
 */
#include "tools/solve/picture.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "app/start_up.h"
#include "assets/catalogue.h"
#include "game/rules/board.h"
#include "platform/headless/headless_backend.h"
#include "platform/png_writer.h"
#include "platform/surface.h"
#include "platform/text_renderer.h"

namespace fs = std::filesystem;

namespace {

// A program folder of its own for the game's progress file, gone after.
class TScratchFolder {
 public:
  TScratchFolder() {
    char pattern[] = "/tmp/muruka2-picture-XXXXXX";
    // mkdtemp writes the real name over the Xs, hence a local array and not a string literal.
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a scratch folder in /tmp");
    path_ = pattern;
  }
  ~TScratchFolder() {
    std::error_code ignored;
    // The error_code form keeps the destructor from throwing.
    fs::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

void DrawStagePictures(const std::vector<std::pair<std::string, std::string>>& stages) {
  std::vector<std::pair<std::string, fs::path>> jobs;
  for (const auto& [stage, path] : stages) jobs.push_back({stage, fs::absolute(path)});
  const fs::path startDir = fs::current_path();
  // The game opens its music file as it starts: the program's own, where
  // the build puts it.
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec).parent_path();

  // Declared before the application and form so that it is destroyed after them.
  TScratchFolder folder;
  THeadlessBackend backend([](TInputEvent&, bool) { return false; });
  TTextRenderer text(GameFont());
  TApplication app(backend, text);
  std::unique_ptr<TForm1> form = StartUp(app, folder.Path(), 1, {(self / MusicFileName).string()});
  TGame& game = form->Game;
  TDirectDrawSurface board(BoardCols * 32, BoardRows * 32);
  for (const auto& [stage, path] : jobs) {
    game.Surface().Fill(0);
    game.DrawStageGrid(stage);
    for (int y = 0; y < board.Height(); ++y)
      for (int x = 0; x < board.Width(); ++x) board.At(x, y) = game.Surface().At(x, y);
    WritePng(board, path.string());
  }
  form->DoDestroy();
  fs::current_path(startDir, ec);
}
