#include "engine/ClickTiming.h"

std::int32_t ComputeIntervalMs(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  return 1;
}
std::int32_t JitteredInterval(std::int32_t ABase, std::int32_t, int) { return ABase; }
int DrawJitter() { return 1; }
