#pragma once
#include <cstdint>

// SendInput's absolute coordinates: 0..65535 across the virtual desktop.
// The only place that knows the scale.
constexpr std::int32_t KAbsoluteMax = 65535;

// The normalised coordinate of pixel APixel on an axis that starts at AOrigin
// and is ASize pixels long: the centre of the pixel's share of the scale,
// floor(((APixel - AOrigin) * 65536 + 32768) / ASize). Rounding
// (APixel - AOrigin) * 65535 / (ASize - 1) instead misses pixels where the
// system maps back with floor(n * ASize / 65536), as Wine does (pixel 1 of
// 768 comes back as 0); the centre comes back to itself through that, through
// floor(n * ASize / 65535) and through the documented nearest-pixel mapping,
// for every size up to 20000. Pixels off the axis give its nearest end pixel.
std::int32_t NormalizeAbsolute(std::int32_t APixel, std::int32_t AOrigin, std::int32_t ASize);
