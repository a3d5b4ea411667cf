#pragma once
// Resident-memory figures of this process for the benchmarks, in KiB.
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace kivobench {

inline long StatusKiB(const char* AField) {
  std::ifstream Status("/proc/self/status");
  std::string Line;
  const std::size_t Length = std::strlen(AField);
  while (std::getline(Status, Line))
    if (Line.compare(0, Length, AField) == 0) return std::stol(Line.substr(Length + 1));
  return -1;
}

// Starts a peak measurement: resets the high-water mark where the kernel
// allows it. Returns the resident size now.
inline long BeginPeak() {
  if (FILE* Refs = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", Refs);
    std::fclose(Refs);
  }
  return StatusKiB("VmRSS:");
}

// The peak resident size since BeginPeak, above the size it returned.
inline long PeakAbove(long ABaseKiB) {
  long Peak = StatusKiB("VmHWM:");
  if (Peak < 0) {
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    Peak = Usage.ru_maxrss;
  }
  return Peak - ABaseKiB;
}

}  // namespace kivobench
