#include "platform/x11/TX11ServerClock.h"

void TX11ServerClock::Observe(std::uint32_t AServerTimeMs, std::uint32_t ATickAtReadMs) {
  const std::uint32_t Candidate = ATickAtReadMs - AServerTimeMs;
  // Both clocks wrap, so the offset may lie anywhere in 32 bits: compare
  // offsets by their difference, which is small.
  if (!FKnown || static_cast<std::int32_t>(Candidate - FOffset) < 0) FOffset = Candidate;
  FKnown = true;
}

std::uint32_t TX11ServerClock::ToTickCount(std::uint32_t AServerTimeMs) const {
  return AServerTimeMs + FOffset;
}
