#pragma once
#include <cstdint>

// The X server's clock (event time stamps: milliseconds, 32 bits, wrapping,
// from an origin of the server's own) put on our tick count. Each event is
// read some time after it happened, so our tick when reading it minus its
// time stamp is the offset between the clocks plus that delay; the smallest
// such difference seen is the closest estimate, and only ever moves toward
// the real offset. Events then keep the spacing the server gave them.
class TX11ServerClock {
 public:
  // An event stamped AServerTimeMs that we read at our tick ATickAtReadMs.
  void Observe(std::uint32_t AServerTimeMs, std::uint32_t ATickAtReadMs);
  // Our tick for a server time stamp; Observe it (or a later one) first.
  std::uint32_t ToTickCount(std::uint32_t AServerTimeMs) const;
  void Reset() { FKnown = false; }

 private:
  bool FKnown = false;
  std::uint32_t FOffset = 0;  // our tick minus server time, wrapping
};
