#pragma once
// The figures of a click-timing run, from the times the presses were seen,
// and their printed row: shared by the X11 and Wayland benchmarks so that
// their rows compare.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

struct TFigures {
  std::size_t Clicks = 0;
  double RateFraction = 0;   // achieved rate / requested rate
  double MeanErrorUs = 0;    // mean interval - requested interval
  double P99AbsErrorUs = 0;  // 99th percentile of |interval - requested|
  double CpuPer1000Ms = -1;  // clicker CPU time per 1000 clicks
};

inline TFigures AnalysePresses(const std::vector<std::int64_t>& ATimesUs, int AIntervalMs) {
  TFigures Result;
  Result.Clicks = ATimesUs.size();
  if (ATimesUs.size() < 2) return Result;
  const double Requested = AIntervalMs * 1000.0;
  const double Mean = double(ATimesUs.back() - ATimesUs.front()) / double(ATimesUs.size() - 1);
  Result.RateFraction = Requested / Mean;
  Result.MeanErrorUs = Mean - Requested;
  std::vector<double> Errors;
  for (std::size_t I = 1; I < ATimesUs.size(); ++I)
    Errors.push_back(std::fabs(double(ATimesUs[I] - ATimesUs[I - 1]) - Requested));
  std::sort(Errors.begin(), Errors.end());
  Result.P99AbsErrorUs = Errors[std::min(Errors.size() - 1, Errors.size() * 99 / 100)];
  return Result;
}

inline void PrintHeader() {
  std::printf("%-17s %7s %13s %10s %24s %12s %12s\n", "clicker", "asked", "clicks", "rate",
              "mean interval error", "p99 |error|", "CPU/1000");
}

inline void PrintRow(const char* AClicker, int AIntervalMs, int ARequested, const TFigures& AF) {
  std::printf("%-17s %4d ms %6zu/%-6d %8.2f %% %+10.1f us (%+.3f %%) %9.1f us ", AClicker,
              AIntervalMs, AF.Clicks, ARequested, AF.RateFraction * 100.0, AF.MeanErrorUs,
              AF.MeanErrorUs / (AIntervalMs * 10.0), AF.P99AbsErrorUs);
  if (AF.CpuPer1000Ms >= 0)
    std::printf("%9.1f ms\n", AF.CpuPer1000Ms);
  else
    std::printf("%9s\n", "-");
  std::fflush(stdout);
}
