#include "bench/frame_scenes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "game/rules/board.h"

namespace {

// A board of 280 cells inside its ring: every kind of tile, a dissolving
// target every fourth cell.
std::string FullBoard() {
  std::string board(280, '1');
  const char kinds[] = "2345678";
  for (int row = 1; row <= 12; ++row)
    for (int col = 1; col <= 18; ++col) board[size_t(row * 20 + col)] = kinds[(row * 18 + col) % 7];
  return board;
}

// A full editor grid: every cell holds a tile.
std::string FullGrid() {
  std::string grid(216, '0');
  for (size_t i = 0; i < grid.size(); ++i) grid[i] = char('1' + i % 7);
  return grid;
}

void SetPlay(TGameState& gs, int32_t outcome) {
  gs.Scene = scPlay;
  gs.Stage = 12;
  gs.Play.Board = FullBoard();
  for (int col = 1; col <= 18; ++col)
    for (int row = 1; row <= 12; ++row) gs.Play.DissolveTick[col][row] = (col * 7 + row * 3) % 80;
  // Four drops in open rows, heading each way, mid-cell so they keep flying.
  for (int slot = 1; slot <= 4; ++slot) {
    gs.Play.DropX[slot] = 32 * (2 + 4 * slot);
    gs.Play.DropY[slot] = 32 * (1 + 2 * slot) + 8;
    gs.Play.DropDir[slot] = slot;
  }
  gs.Play.Outcome = outcome;
  gs.Play.TargetsLeft = 40;
  gs.Play.BannerSize = 80;
  gs.Play.Speed = 2;
  gs.MouseX = 300;
  gs.MouseY = 200;
}

}  // namespace

const std::string& ProgramDir() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/muruka-bench-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    std::ofstream midi(std::string(pattern) + "/muruka2.mid", std::ios::binary);
    const char bytes[] = "MThd\0\0\0\6\0\0\0\1\0\x60" "MTrk\0\0\0\4\0\xFF\x2F\0";
    midi.write(bytes, sizeof bytes - 1);
    std::filesystem::current_path(pattern);
    return std::string(pattern);
  }();
  return dir;
}

void RemoveProgramDir() {
  std::error_code ec;
  std::filesystem::current_path("/", ec);
  std::filesystem::remove_all(ProgramDir(), ec);
}

TBenchGame& BenchGame() {
  static TBenchGame game;
  return game;
}

const std::vector<TFrameScene>& FrameScenes() {
  static const std::vector<TFrameScene> scenes = {
      // The first logo frame: 49 copies of the maker's text spread widest.
      {"Logo", [](TGameState& gs) {
         gs.Scene = scLogoStart;
         gs.Clock = 0;
       }},
      // Early in the wave's cycle, where its amplitude is largest.
      {"Title", [](TGameState& gs) {
         gs.Scene = scTitle;
         gs.Clock = 100;
         gs.Stage = 25;
         gs.StageReached = 50;
         gs.HoverStart = 1;
       }},
      // A full board with four drops flying and dissolves turning.
      {"PlayLive", [](TGameState& gs) { SetPlay(gs, ocPlaying); }},
      // The same board cleared: dissolves, the banner at its largest, Next.
      {"PlayCleared", [](TGameState& gs) {
         SetPlay(gs, ocCleared);
         gs.HoverNext = 1;
       }},
      {"Editor", [](TGameState& gs) {
         gs.Scene = scEditor;
         gs.Stage = 0;
         gs.EditStage = FullGrid();
         gs.EditName = "NoTitle";
         gs.PaintDrag = true;
         gs.PaintTile = 3;
         gs.MouseX = 200;
         gs.MouseY = 200;
         gs.DebugOverlay = true;
       }},
      // The last text frame: font size 509, each frame a size never made.
      {"EndingBanner", [](TGameState& gs) {
         gs.Scene = scEndingBanner;
         gs.Clock = 5099;
       }, true},
      // The same frame again and again: what the renderer's caches can give.
      {"EndingBannerSameSize", [](TGameState& gs) {
         gs.Scene = scEndingBanner;
         gs.Clock = 5099;
       }},
      // All seven lines and the return arrow.
      {"EndingMessages", [](TGameState& gs) {
         gs.Scene = scEndingMessages;
         gs.Clock = 30000;
       }},
  };
  return scenes;
}

const TFrameScene& FrameScene(const std::string& name) {
  for (const TFrameScene& scene : FrameScenes())
    if (name == scene.Name) return scene;
  throw std::invalid_argument("no frame scene " + name);
}
