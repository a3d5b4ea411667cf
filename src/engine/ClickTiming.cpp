/*
 * Works out the wait between clicks in milliseconds: four time fields fold into one base interval,
 * which a draw of 0, 1 or 2 then lowers by the jitter, leaves alone or raises by it.
 */
#include "engine/ClickTiming.h"

#include <chrono>
#include <limits>
#include <random>

std::int32_t ComputeIntervalMs(std::int32_t AHours, std::int32_t AMinutes, std::int32_t ASeconds,
                               std::int32_t AMillis) {
  // Wrapping 32-bit arithmetic, as the interval has always been computed;
  // within the controls' ranges it never wraps.
  const std::uint32_t Sum = static_cast<std::uint32_t>(AHours) * 3600000u +
                            static_cast<std::uint32_t>(AMinutes) * 60000u +
                            static_cast<std::uint32_t>(ASeconds) * 1000u +
                            static_cast<std::uint32_t>(AMillis);
  const auto Result = static_cast<std::int32_t>(Sum);
  return Result == 0 ? 1 : Result;
}

std::int32_t JitteredInterval(std::int32_t ABase, std::int32_t AJitter, int ADraw) {
  // Computed in 64 bits so the sum can't overflow before the clamp: base 100 with jitter 30 gives
  // 70, 100 or 130, while base 10 with draw 0 gives -20, returned as 1.
  const std::int64_t Next = std::int64_t(ABase) + std::int64_t(ADraw - 1) * AJitter;
  if (Next < 1) return 1;
  if (Next > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(Next);
}

int DrawJitter() {
  // Static, so later calls continue one sequence instead of reseeding.
  static std::mt19937 Generator(static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count() ^
      std::chrono::steady_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<int> Draw(0, 2);
  return Draw(Generator);
}
