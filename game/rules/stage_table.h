// The built-in stages.
#pragma once
#include <cstdint>

constexpr int32_t StageCount = 50;

// The 50 built-in stage strings, [1..StageCount]; [0] is empty.
extern const char* const BuiltInStages[StageCount + 1];
