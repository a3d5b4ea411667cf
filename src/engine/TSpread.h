#pragma once
#include <cstdint>
#include <random>

#include "platform/TGeometry.h"

// Clicks that do not land on the very same pixel every time: a point drawn
// uniformly from the pixels within a radius of the target (a disc), kept on
// the desktop. The generator is seeded, so a test can replay a sequence.
class TSpread {
 public:
  TSpread();  // seeded from the system's random source
  explicit TSpread(std::uint64_t ASeed) : FGenerator(ASeed) {}

  void Seed(std::uint64_t ASeed) { FGenerator.seed(ASeed); }
  // ATarget moved by a random offset of at most ARadius pixels, then into
  // ADesktop; a radius of 0 or less gives ATarget unchanged (not clamped).
  TPoint Apply(TPoint ATarget, std::int32_t ARadius, const TRect& ADesktop);
  // The offset alone: (dx, dy) with dx² + dy² <= ARadius², each pixel of
  // the disc equally likely.
  TPoint DrawOffset(std::int32_t ARadius);
  // APoint moved by AOffset (saturating), then into ADesktop.
  static TPoint Shift(TPoint APoint, TPoint AOffset, const TRect& ADesktop);
  // APoint inside ADesktop (right and bottom edges outside it); an empty
  // desktop leaves the point as it is.
  static TPoint Clamp(TPoint APoint, const TRect& ADesktop);

 private:
  std::mt19937_64 FGenerator;
};
