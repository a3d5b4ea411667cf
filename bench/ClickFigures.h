#pragma once
// The figures of a click-timing run, from the times the presses were seen,
// and their printed row: shared by the X11 and Wayland benchmarks so that
// their rows compare.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

// One measured run: an interval and how many clicks it asks for. Five to
// twenty seconds of clicking each; enough intervals that the p99 is not
// simply the worst one.
struct TRun {
  int IntervalMs;
  int Clicks;
};
inline constexpr TRun Runs[] = {{1, 5000}, {10, 1000}, {100, 200}};

// The run of an interval named on the command line ("1", "10", "100").
inline const TRun* RunOfArgument(const char* AArgument) {
  for (const TRun& Run : Runs)
    if (Run.IntervalMs == std::atoi(AArgument)) return &Run;
  return nullptr;
}

// The runs named by the arguments; all of them when none is.
inline std::vector<TRun> SelectRuns(int AArgc, char** AArgv) {
  std::vector<TRun> Selected;
  for (int I = 1; I < AArgc; ++I)
    if (const TRun* Run = RunOfArgument(AArgv[I])) Selected.push_back(*Run);
  if (Selected.empty()) Selected.assign(std::begin(Runs), std::end(Runs));
  return Selected;
}

struct TFigures {
  std::size_t Clicks = 0;
  double RateFraction = 0;  // achieved rate / requested rate
  double MeanErrorUs = 0;   // mean interval - requested interval
  // Percentiles of |interval - requested|, and the worst one.
  double P50AbsErrorUs = 0;
  double P99AbsErrorUs = 0;
  double P999AbsErrorUs = 0;
  double WorstAbsErrorUs = 0;
  // Clicker CPU time per 1000 clicks: all of it, and user and system time.
  double CpuPer1000Ms = -1;
  double UserPer1000Ms = -1;
  double SystemPer1000Ms = -1;
};

inline double Percentile(const std::vector<double>& ASorted, int APerThousand) {
  return ASorted[std::min(ASorted.size() - 1, ASorted.size() * std::size_t(APerThousand) / 1000)];
}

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
  Result.P50AbsErrorUs = Percentile(Errors, 500);
  Result.P99AbsErrorUs = Percentile(Errors, 990);
  Result.P999AbsErrorUs = Percentile(Errors, 999);
  Result.WorstAbsErrorUs = Errors.back();
  return Result;
}

// How much later the first press came than the others, at the receiving
// end: its lateness against deadlines AIntervalMs apart, less the median
// lateness of the others, so neither the start nor the way to the receiver
// counts. Each press is put on the deadline nearest its place, so a first
// press later than half an interval reads short by whole intervals. Zero
// with fewer than three presses.
inline double FirstLatenessUs(const std::vector<std::int64_t>& ATimesUs, int AIntervalMs) {
  if (ATimesUs.size() < 3 || AIntervalMs <= 0) return 0;
  const double Interval = AIntervalMs * 1000.0;
  std::vector<double> Rest;
  for (std::size_t I = 1; I < ATimesUs.size(); ++I) {
    const double Since = double(ATimesUs[I] - ATimesUs[0]);
    Rest.push_back(Since - std::round(Since / Interval) * Interval);
  }
  std::sort(Rest.begin(), Rest.end());
  // The others' lateness less the first's is the median of Rest.
  return -Rest[Rest.size() / 2];
}

inline void PrintFirstLateness(const std::vector<std::int64_t>& ATimesUs, int AIntervalMs) {
  if (ATimesUs.size() < 3) return;
  std::printf("%-24s first press late by %+8.1fus against the median of the others\n", "",
              FirstLatenessUs(ATimesUs, AIntervalMs));
  std::fflush(stdout);
}

inline void SetCpu(TFigures& AFigures, std::int64_t ATotalUs, std::int64_t AUserUs = -1,
                   std::int64_t ASystemUs = -1) {
  if (AFigures.Clicks == 0) return;
  // µs per click is ms per 1000 clicks.
  const double PerClick = 1.0 / double(AFigures.Clicks);
  if (ATotalUs >= 0) AFigures.CpuPer1000Ms = double(ATotalUs) * PerClick;
  if (AUserUs >= 0 && ASystemUs >= 0) {
    AFigures.UserPer1000Ms = double(AUserUs) * PerClick;
    AFigures.SystemPer1000Ms = double(ASystemUs) * PerClick;
  }
}

inline void PrintHeader() {
  std::printf("%-24s %6s %13s %8s %19s %7s %7s %7s %7s %8s %7s %7s\n", "clicker", "asked",
              "clicks", "rate", "mean interval err", "p50", "p99", "p99.9", "worst", "CPU/1000",
              "user", "sys");
  std::printf("%-24s %6s %13s %8s %19s %7s %7s %7s %7s %8s %7s %7s\n", "", "", "", "", "",
              "|err|us", "|err|us", "|err|us", "|err|us", "ms", "ms", "ms");
}

inline void PrintRow(const std::string& AClicker, int AIntervalMs, int ARequested,
                     const TFigures& AF) {
  std::printf("%-24s %3d ms %6zu/%-6d %7.2f%% %+8.1fus %+7.3f%% %7.1f %7.1f %7.1f %7.1f ",
              AClicker.c_str(), AIntervalMs, AF.Clicks, ARequested, AF.RateFraction * 100.0,
              AF.MeanErrorUs, AF.MeanErrorUs / (AIntervalMs * 10.0), AF.P50AbsErrorUs,
              AF.P99AbsErrorUs, AF.P999AbsErrorUs, AF.WorstAbsErrorUs);
  if (AF.CpuPer1000Ms >= 0)
    std::printf("%8.1f", AF.CpuPer1000Ms);
  else
    std::printf("%8s", "-");
  if (AF.UserPer1000Ms >= 0)
    std::printf(" %7.1f %7.1f\n", AF.UserPer1000Ms, AF.SystemPer1000Ms);
  else
    std::printf(" %7s %7s\n", "-", "-");
  std::fflush(stdout);
}
