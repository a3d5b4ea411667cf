#pragma once
#include <cstdint>

// Playback speed as a percentage of the recorded pace: every wait of a macro
// is divided by Percent / 100.
inline constexpr std::int32_t MinSpeedPercent = 10;
inline constexpr std::int32_t MaxSpeedPercent = 1000;
inline constexpr std::int32_t NormalSpeedPercent = 100;
// The choices offered beside the macro list; any whole value in range can
// be typed as well.
inline constexpr std::int32_t SpeedChoices[] = {25, 50, 100, 200, 400};

// A stored or typed speed as playback takes it: out of range means normal.
constexpr std::int32_t SpeedPercentOrNormal(std::int64_t APercent) {
  return APercent >= MinSpeedPercent && APercent <= MaxSpeedPercent
             ? static_cast<std::int32_t>(APercent)
             : NormalSpeedPercent;
}
