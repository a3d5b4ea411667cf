#include "engine/NormalizeCoordinate.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr double AbsoluteMax = 65535.0;

// The difference in wrapping 32-bit arithmetic, without signed overflow.
std::int32_t WrappingDifference(std::int32_t AA, std::int32_t AB) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(AA) - static_cast<std::uint32_t>(AB));
}

}  // namespace

std::int32_t NormalizeCoordinate(std::int32_t APosition, std::int32_t AOrigin, std::int32_t ASize) {
  if (ASize <= 1) return 0;
  const double Scaled =
      double(WrappingDifference(APosition, AOrigin)) * AbsoluteMax / double(ASize - 1);
  // rint follows the default rounding mode: to nearest, halves to even.
  const double Rounded = std::rint(Scaled);
  if (Rounded <= 0.0) return 0;
  if (Rounded >= AbsoluteMax) return 65535;
  return static_cast<std::int32_t>(Rounded);
}

std::int32_t DenormalizeCoordinate(std::int32_t AAbsolute, std::int32_t AOrigin,
                                   std::int32_t ASize) {
  if (ASize <= 1) return AOrigin;
  if (AAbsolute < 0) AAbsolute = 0;
  if (AAbsolute > 65535) AAbsolute = 65535;
  const std::int64_t Last = std::int64_t(ASize) - 1;
  // The nearest pixel is at most one away from the one that maps onto
  // AAbsolute (the forward step is at least one unit while ASize <= 65536);
  // prefer an exact preimage so a round trip always lands on its pixel.
  std::int64_t Guess = std::llround(double(AAbsolute) * double(Last) / AbsoluteMax);
  if (Guess < 0) Guess = 0;
  if (Guess > Last) Guess = Last;
  for (std::int64_t Offset : {0, -1, 1}) {
    const std::int64_t Candidate = Guess + Offset;
    if (Candidate < 0 || Candidate > Last) continue;
    const auto Pixel = static_cast<std::int32_t>(std::int64_t(AOrigin) + Candidate);
    if (NormalizeCoordinate(Pixel, AOrigin, ASize) == AAbsolute) return Pixel;
  }
  return static_cast<std::int32_t>(std::int64_t(AOrigin) + Guess);
}
