#pragma once
// Wall time and the median of repeated rounds, for the file benchmarks.
#include <algorithm>
#include <chrono>
#include <vector>

using TClockType = std::chrono::steady_clock;

inline double SecondsSince(TClockType::time_point AStart) {
  return std::chrono::duration<double>(TClockType::now() - AStart).count();
}

inline double Median(std::vector<double> AValues) {
  std::sort(AValues.begin(), AValues.end());
  return AValues[AValues.size() / 2];
}
