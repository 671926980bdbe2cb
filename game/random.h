// The one random generator of the game, seeded once (from the clock, or by a
// replay for an exact rerun).
#pragma once
#include <cstdint>

class TRandom {
 public:
  explicit TRandom(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed) { state_ = seed * 2 + 1; }
  // A uniform integer 0..n-1; 0 when n <= 0.
  int32_t Next(int32_t n) {
    if (n <= 0) return 0;
    // splitmix64: small, fast, and the same on every machine.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return int32_t((z >> 32) * uint64_t(n) >> 32);
  }
 private:
  uint64_t state_;
};
