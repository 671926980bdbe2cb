// A translation catalogue of any content: the reader refuses it with
// EInOutError or reads it, never reading outside it; every answer it gives
// is a whole, non-empty string, and the same in a copy.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/mo_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TMoCatalogue catalogue;
  try {
    catalogue = TMoCatalogue::Parse(bytes);
  } catch (const EInOutError&) {
    return 0;
  }
  const TMoCatalogue copy = catalogue;
  // Every NUL-ended piece of the file asked for, so that the ids it holds
  // are found, and a few that no catalogue has.
  std::vector<std::string> ids = {"", "はい", "\xff"};
  for (size_t start = 0, end; start < size && ids.size() < 256; start = end + 1) {
    end = bytes.find('\0', start);
    if (end == std::string::npos) end = size;
    ids.push_back(bytes.substr(start, end - start));
  }
  for (const std::string& id : ids) {
    const char* answer = catalogue.Find(id.c_str());
    const char* again = copy.Find(id.c_str());
    if ((answer == nullptr) != (again == nullptr)) std::abort();
    if (answer == nullptr) continue;
    if (id.empty() || *answer == '\0' || std::strcmp(answer, again) != 0) std::abort();
  }
  return 0;
}
