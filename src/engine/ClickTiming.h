#pragma once
#include <cstdint>

// hours*3600000 + minutes*60000 + seconds*1000 + ms in signed 32-bit
// arithmetic; exactly 0 becomes 1.
std::int32_t ComputeIntervalMs(std::int32_t AHours, std::int32_t AMinutes, std::int32_t ASeconds,
                               std::int32_t AMillis);

// base + (ADraw - 1) * jitter for ADraw in {0, 1, 2}; below 1 becomes 1.
std::int32_t JitteredInterval(std::int32_t ABase, std::int32_t AJitter, int ADraw);

// A draw from {0, 1, 2} with equal chances, from a generator seeded once per
// run from the clock.
int DrawJitter();
