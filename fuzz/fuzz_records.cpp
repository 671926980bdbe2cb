// "record.dat" of any content: the reader never fails, and what it accepts
// is exactly the file the game itself writes for those records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto records = ParseRecords(bytes);
  if (!records) return 0;
  for (int stage = 1; stage <= StageCount; ++stage)
    if (records->Fewest[size_t(stage)] < 0 || records->Fewest[size_t(stage)] > MaxRecordPresses) std::abort();
  if (FormatRecords(*records) != bytes) std::abort();
  return 0;
}
