#include "platform/win32/TWin32AbsoluteCoordinate.h"

std::int32_t NormalizeAbsolute(std::int32_t APixel, std::int32_t AOrigin, std::int32_t ASize) {
  if (ASize <= 1) return 0;
  const std::int64_t Offset = std::int64_t(APixel) - AOrigin;
  if (Offset <= 0) return 0;
  if (Offset >= ASize - 1) return KAbsoluteMax;
  const std::int64_t Numerator = Offset * KAbsoluteMax;
  const std::int64_t Denominator = ASize - 1;
  std::int64_t Quotient = Numerator / Denominator;
  const std::int64_t Twice = 2 * (Numerator % Denominator);
  if (Twice > Denominator || (Twice == Denominator && (Quotient & 1) != 0)) ++Quotient;
  return static_cast<std::int32_t>(Quotient);
}
