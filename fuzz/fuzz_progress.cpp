// "pass.dat" of any content: the reader never fails and yields a stage the
// title can offer, or nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/game_state.h"
#include "app/progress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  auto stage = ParseProgress(bytes);
  // Whatever was accepted must be what its own record encodes.
  if (stage && ParseProgress(FormatProgress(*stage)) != stage) std::abort();
  return 0;
}
