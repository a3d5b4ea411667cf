#pragma once
#include <cstdint>

// SendInput's absolute coordinates: 0..65535 across the virtual desktop,
// 0 on its first pixel and 65535 on its last. The only place that knows the
// scale.
constexpr std::int32_t KAbsoluteMax = 65535;

// The normalised coordinate of pixel APixel on an axis that starts at
// AOrigin and is ASize pixels long: round((APixel - AOrigin) * 65535 /
// (ASize - 1)), halves to even, so every pixel is hit exactly; pixels off the
// axis give its nearest end.
std::int32_t NormalizeAbsolute(std::int32_t APixel, std::int32_t AOrigin, std::int32_t ASize);
