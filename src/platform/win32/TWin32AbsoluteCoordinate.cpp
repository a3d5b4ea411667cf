/*
 * Clamps a pixel to its axis, then scales it in 64 bits: pixel 1 of 768 gives (65536 + 32768) /
 * 768 = 128.
 */
#include "platform/win32/TWin32AbsoluteCoordinate.h"

#include <algorithm>

std::int32_t NormalizeAbsolute(std::int32_t APixel, std::int32_t AOrigin, std::int32_t ASize) {
  if (ASize <= 0) return 0;
  const std::int64_t Offset = std::clamp<std::int64_t>(std::int64_t(APixel) - AOrigin, 0, ASize - 1);
  // Below 65536 for every offset inside the axis.
  return static_cast<std::int32_t>((Offset * (KAbsoluteMax + 1) + (KAbsoluteMax + 1) / 2) / ASize);
}
