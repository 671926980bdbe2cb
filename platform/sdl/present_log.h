// For measuring the real program from outside: with MURUKA_PRESENT_LOG set
// to a file name, every presented frame appends one line, the monotonic
// clock in nanoseconds. Unset (as for players), nothing is opened or written.
#pragma once
#include <cstdio>

class TPresentLog {
 public:
  TPresentLog();
  ~TPresentLog();
  TPresentLog(const TPresentLog&) = delete;
  TPresentLog& operator=(const TPresentLog&) = delete;
  // Notes one presented frame (now).
  void Presented();

 private:
  std::FILE* file_ = nullptr;
};
