#include "engine/TSpread.h"

#include <algorithm>
#include <cstdint>

TSpread::TSpread() : FGenerator(std::random_device{}()) {}

TPoint TSpread::DrawOffset(std::int32_t ARadius) {
  if (ARadius <= 0) return {};
  // Drawn from the square around the disc until the pixel lies inside it:
  // π/4 of the draws are kept, and every pixel of the disc is as likely.
  std::uniform_int_distribution<std::int32_t> Axis(-ARadius, ARadius);
  const std::int64_t Limit = std::int64_t(ARadius) * ARadius;
  for (;;) {
    const std::int32_t Dx = Axis(FGenerator);
    const std::int32_t Dy = Axis(FGenerator);
    if (std::int64_t(Dx) * Dx + std::int64_t(Dy) * Dy <= Limit) return {Dx, Dy};
  }
}

TPoint TSpread::Clamp(TPoint APoint, const TRect& ADesktop) {
  if (ADesktop.Width() <= 0 || ADesktop.Height() <= 0) return APoint;
  return {std::clamp(APoint.X, ADesktop.Left, ADesktop.Right - 1),
          std::clamp(APoint.Y, ADesktop.Top, ADesktop.Bottom - 1)};
}

TPoint TSpread::Shift(TPoint APoint, TPoint AOffset, const TRect& ADesktop) {
  // In 64 bits: a point near the end of the range must not wrap.
  const auto Add = [](std::int32_t A, std::int32_t B) {
    return std::int32_t(std::clamp<std::int64_t>(std::int64_t(A) + B, INT32_MIN, INT32_MAX));
  };
  return Clamp({Add(APoint.X, AOffset.X), Add(APoint.Y, AOffset.Y)}, ADesktop);
}

TPoint TSpread::Apply(TPoint ATarget, std::int32_t ARadius, const TRect& ADesktop) {
  if (ARadius <= 0) return ATarget;
  return Shift(ATarget, DrawOffset(ARadius), ADesktop);
}
