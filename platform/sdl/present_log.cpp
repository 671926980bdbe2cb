#include "platform/sdl/present_log.h"

#include <cstdlib>
#include <ctime>

TPresentLog::TPresentLog() {
  if (const char* path = std::getenv("MURUKA_PRESENT_LOG"))
    file_ = std::fopen(path, "w");
}

TPresentLog::~TPresentLog() {
  if (file_) std::fclose(file_);
}

void TPresentLog::Presented() {
  if (!file_) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::fprintf(file_, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
  // Whoever reads it watches for the first frame while the program runs.
  std::fflush(file_);
}
