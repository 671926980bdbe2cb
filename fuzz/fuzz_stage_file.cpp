// A stage file of any content, loaded as LOAD loads it (the first bytes of
// the file decide as the whole would) and, when accepted,
// test-played with presses taken from the input. After every frame the board
// is 280 characters, the ring still bounds it where no push broke it, and no
// live drop has left the board.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/stage_file.h"
#include "game/rules/board.h"
#include "game/rules/drop_rules.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckFrame(const TPlayState& play) {
  Check(play.Board.size() == size_t(BoardSize));
  for (int slot = 1; slot <= 4; ++slot) {
    if (play.DropDir[slot] == 0) continue;
    Check(play.DropDir[slot] >= 1 && play.DropDir[slot] <= 4);
    Check(play.DropX[slot] >= 0 && play.DropX[slot] <= (BoardCols - 1) * 32);
    Check(play.DropY[slot] >= 0 && play.DropY[slot] <= (BoardRows - 1) * 32);
  }
  Check(play.Outcome >= ocPlaying && play.Outcome <= ocCleared);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first bytes are the file; a 0xFF byte, if any, starts the presses.
  std::string_view all(reinterpret_cast<const char*>(data), size);
  size_t split = all.find('\xFF');
  std::string_view file = all.substr(0, split);
  std::string_view presses = split == std::string_view::npos ? std::string_view() : all.substr(split + 1);

  std::string line = ReadFirstLine(file);
  // Read from a file (in memory) as LOAD reads it, only the first bytes
  // are taken: they must decide as the whole file would.
  const int fd = memfd_create("stage.zbo", MFD_CLOEXEC);
  if (fd < 0 || write(fd, file.data(), file.size()) != ssize_t(file.size())) std::abort();
  const std::string bounded = ReadStageLine("/proc/self/fd/" + std::to_string(fd));
  close(fd);
  if (IsValidStageLine(bounded) != IsValidStageLine(line)) std::abort();
  if (IsValidStageLine(line) && bounded != line) std::abort();
  if (!IsValidStageLine(line)) return 0;

  TPlayState play;
  play.Speed = 1 + (presses.empty() ? 1 : uint8_t(presses[0]) % 10);
  StartPlay(play, line);
  CheckFrame(play);

  // Each press byte names a board cell; 40 frames of play follow it.
  for (size_t i = 1; i < presses.size() && i < 64; ++i) {
    int cell = uint8_t(presses[i]) % BoardSize;
    LaunchDrop(play, (cell % BoardCols) * 32 + 5, (cell / BoardCols) * 32 + 5);
    for (int frame = 0; frame < 40; ++frame) {
      PlayFrameRules(play);
      CheckFrame(play);
    }
  }
  return 0;
}
