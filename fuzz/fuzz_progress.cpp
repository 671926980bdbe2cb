// "pass.dat" of any content: the reader never fails and yields a stage the
// title can offer, or nothing; read from a file, a record of up to a page
// reads as its bytes parse.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/game_state.h"
#include "game/progress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  auto stage = ParseProgress(bytes);
  // Whatever was accepted must be what its own record encodes.
  if (stage && ParseProgress(FormatProgress(*stage)) != stage) std::abort();

  // The same bytes as a file (in memory), read as start-up reads it.
  const int fd = memfd_create("pass.dat", MFD_CLOEXEC);
  if (fd < 0 || write(fd, data, size) != ssize_t(size)) std::abort();
  const int32_t read = ReadProgressFile("/proc/self/fd/" + std::to_string(fd));
  close(fd);
  if (read < 1 || read > StageCount) std::abort();
  const bool onStage = stage && *stage >= 1 && *stage <= StageCount;
  if (size <= 4096 && read != (onStage ? *stage : 1)) std::abort();
  return 0;
}
