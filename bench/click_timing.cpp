// How steadily the production clock keeps the click rhythm: a TTimer on
// TSteadyClock re-armed on every tick exactly as the click session does,
// against a plain precise QTimer for comparison, the same TTimer on the
// runner thread the program clicks from, and how late a one-shot deadline
// timer (StartAt) fires after its deadline. Then the levers of that thread's
// wait one by one, on a plain thread: an absolute clock_nanosleep with the
// default timer slack and with 1 ns, and a short final spin after it, each
// with its lateness and its CPU time per wait. Prints figures; judges
// nothing.
#include <QCoreApplication>
#include <QEventLoop>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/TTimer.h"
#include "platform/linux/TSteadyClock.h"
#include "platform/linux/TThreadRunner.h"

namespace {

// Runs the event loop until ADone holds after one of its events, or the
// clock reaches ADeadlineUs (a deadline timer of the clock ends the wait).
void RunUntil(TClock& AClock, std::int64_t ADeadlineUs, const std::function<bool()>& ADone) {
  auto Deadline = AClock.CreateTimer();
  bool Over = false;
  Deadline->OnTimeout = [&] { Over = true; };
  Deadline->StartAt(ADeadlineUs);
  while (!Over && !ADone()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

struct TFigures {
  double MeanIntervalUs = 0;
  double MeanErrorPercent = 0;
  double P50DeviationUs = 0;
  double P99DeviationUs = 0;
  double MaxDeviationUs = 0;
  double DriftUs = 0;  // last tick against start + n * interval
};

TFigures Analyse(const std::vector<std::int64_t>& ATicks, std::int64_t AStartUs,
                 std::uint32_t AIntervalMs) {
  TFigures Result;
  const double Nominal = AIntervalMs * 1000.0;
  std::vector<double> Deviations;
  for (std::size_t I = 1; I < ATicks.size(); ++I)
    Deviations.push_back(std::fabs(double(ATicks[I] - ATicks[I - 1]) - Nominal));
  const double Span = double(ATicks.back() - ATicks.front());
  Result.MeanIntervalUs = Span / double(ATicks.size() - 1);
  Result.MeanErrorPercent = std::fabs(Result.MeanIntervalUs - Nominal) / Nominal * 100.0;
  std::sort(Deviations.begin(), Deviations.end());
  auto Quantile = [&](double AQ) {
    return Deviations[std::min(Deviations.size() - 1, std::size_t(AQ * Deviations.size()))];
  };
  Result.P50DeviationUs = Quantile(0.50);
  Result.P99DeviationUs = Quantile(0.99);
  Result.MaxDeviationUs = Deviations.back();
  Result.DriftUs = double(ATicks.back() - AStartUs) - Nominal * double(ATicks.size());
  return Result;
}

void Print(const char* AName, std::uint32_t AIntervalMs, std::size_t ATicks, const TFigures& AF) {
  std::printf(
      "%-22s %3u ms x %5zu: mean %9.2f us (error %.4f%%), |dev| p50 %6.1f us p99 %6.1f us "
      "max %7.1f us, drift %+9.1f us\n",
      AName, AIntervalMs, ATicks, AF.MeanIntervalUs, AF.MeanErrorPercent, AF.P50DeviationUs,
      AF.P99DeviationUs, AF.MaxDeviationUs, AF.DriftUs);
}

TFigures RunClickTimer(TSteadyClock& AClock, std::uint32_t AIntervalMs, std::size_t ATicks) {
  TTimer Timer(AClock, 500);
  std::vector<std::int64_t> Ticks;
  Ticks.reserve(ATicks);
  Timer.OnTimer = [&] {
    Ticks.push_back(AClock.NowUs());
    // What ScheduleNextClick does on every tick without jitter.
    Timer.SetInterval(AIntervalMs);
    Timer.SetEnabled(true);
  };
  const std::int64_t StartUs = AClock.NowUs();
  Timer.SetInterval(AIntervalMs);
  Timer.SetEnabled(true);
  RunUntil(AClock, StartUs + std::int64_t(ATicks + 50) * AIntervalMs * 1000 + 2'000'000,
           [&] { return Ticks.size() >= ATicks; });
  Timer.SetEnabled(false);
  return Analyse(Ticks, StartUs, AIntervalMs);
}

TFigures RunQTimer(TSteadyClock& AClock, std::uint32_t AIntervalMs, std::size_t ATicks) {
  QTimer Timer;
  Timer.setTimerType(Qt::PreciseTimer);
  Timer.setInterval(int(AIntervalMs));
  std::vector<std::int64_t> Ticks;
  Ticks.reserve(ATicks);
  QObject::connect(&Timer, &QTimer::timeout, [&] { Ticks.push_back(AClock.NowUs()); });
  const std::int64_t StartUs = AClock.NowUs();
  Timer.start();
  RunUntil(AClock, StartUs + std::int64_t(ATicks + 50) * AIntervalMs * 1000 + 2'000'000,
           [&] { return Ticks.size() >= ATicks; });
  Timer.stop();
  return Analyse(Ticks, StartUs, AIntervalMs);
}

// Takes no input: the runner needs a sink, the rhythm alone is measured.
class TNoInput : public TInputSink {
 public:
  void MoveTo(TPoint) override {}
  void Press(TMouseButton) override {}
  void Release(TMouseButton) override {}
};

TFigures RunRunnerTimer(std::uint32_t AIntervalMs, std::size_t ATicks) {
  TThreadRunner Runner(std::make_unique<TNoInput>());
  TClock& Clock = Runner.Clock();
  std::vector<std::int64_t> Ticks;
  Ticks.reserve(ATicks);
  std::atomic<bool> Done{false};
  auto Timer = std::make_unique<TTimer>(Clock, 500);
  Timer->OnTimer = [&] {
    if (Done) return;
    Ticks.push_back(Clock.NowUs());
    Timer->SetInterval(AIntervalMs);
    Timer->SetEnabled(true);
    if (Ticks.size() >= ATicks) Done = true;
  };
  std::int64_t StartUs = 0;
  {
    const auto Lock = Runner.Lock();
    StartUs = Clock.NowUs();
    Timer->SetInterval(AIntervalMs);
    Timer->SetEnabled(true);
  }
  while (!Done) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  {
    const auto Lock = Runner.Lock();
    Timer->SetEnabled(false);
  }
  Timer.reset();
  return Analyse(Ticks, StartUs, AIntervalMs);
}

std::int64_t MonotonicNs() {
  timespec Now{};
  clock_gettime(CLOCK_MONOTONIC, &Now);
  return std::int64_t(Now.tv_sec) * 1'000'000'000 + Now.tv_nsec;
}

std::int64_t ThreadCpuNs() {
  timespec Now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
  return std::int64_t(Now.tv_sec) * 1'000'000'000 + Now.tv_nsec;
}

// On a thread of its own: AWaits absolute sleeps of AWaitUs each with the
// given timer slack, the last ASpinUs of each spent spinning on the clock;
// with ATimerFd a read of an absolute timerfd instead of clock_nanosleep.
void RunSleepLever(const char* AName, unsigned long ASlackNs, std::int64_t ASpinUs,
                   std::int64_t AWaitUs, int AWaits, bool ATimerFd = false) {
  std::vector<double> Lateness;
  double CpuUsPerWait = 0;
  std::thread Waiter([&] {
    prctl(PR_SET_TIMERSLACK, ASlackNs, 0UL, 0UL, 0UL);
    const int Fd = ATimerFd ? timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC) : -1;
    const std::int64_t CpuStart = ThreadCpuNs();
    std::int64_t Deadline = MonotonicNs();
    for (int I = 0; I < AWaits; ++I) {
      Deadline += AWaitUs * 1000;
      const std::int64_t Wake = Deadline - ASpinUs * 1000;
      const timespec At{static_cast<time_t>(Wake / 1'000'000'000),
                        static_cast<long>(Wake % 1'000'000'000)};
      if (Fd >= 0) {
        itimerspec Setting{};
        Setting.it_value = At;
        timerfd_settime(Fd, TFD_TIMER_ABSTIME, &Setting, nullptr);
        std::uint64_t Expired = 0;
        while (::read(Fd, &Expired, sizeof Expired) < 0) {
        }
      } else {
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &At, nullptr) != 0) {
        }
      }
      std::int64_t Now = MonotonicNs();
      while (Now < Deadline) Now = MonotonicNs();
      Lateness.push_back(double(Now - Deadline) / 1000.0);
    }
    CpuUsPerWait = double(ThreadCpuNs() - CpuStart) / 1000.0 / AWaits;
    if (Fd >= 0) ::close(Fd);
  });
  Waiter.join();
  std::sort(Lateness.begin(), Lateness.end());
  std::printf("%-30s %5lld us x %4d: late p50 %6.1f us p99 %6.1f us p99.9 %7.1f us, CPU %5.1f us/wait\n",
              AName, static_cast<long long>(AWaitUs), AWaits, Lateness[Lateness.size() / 2],
              Lateness[std::min(Lateness.size() - 1, std::size_t(0.99 * Lateness.size()))],
              Lateness[std::min(Lateness.size() - 1, std::size_t(0.999 * Lateness.size()))],
              CpuUsPerWait);
}

void RunDeadline(TSteadyClock& AClock, std::int64_t AWaitUs, int AWaits) {
  std::vector<double> Lateness;
  auto Timer = AClock.CreateTimer();
  std::int64_t FiredUs = 0;
  Timer->OnTimeout = [&] { FiredUs = AClock.NowUs(); };
  for (int I = 0; I < AWaits; ++I) {
    const std::int64_t Deadline = AClock.NowUs() + AWaitUs;
    FiredUs = 0;
    Timer->StartAt(Deadline);
    while (FiredUs == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Lateness.push_back(double(FiredUs - Deadline));
  }
  std::sort(Lateness.begin(), Lateness.end());
  std::printf("StartAt   %6lld us x %4d: late p50 %6.1f us p99 %6.1f us max %7.1f us\n",
              static_cast<long long>(AWaitUs), AWaits, Lateness[Lateness.size() / 2],
              Lateness[std::min(Lateness.size() - 1, std::size_t(0.99 * Lateness.size()))],
              Lateness.back());
}

}  // namespace

int main(int AArgc, char** AArgv) {
  QCoreApplication App(AArgc, AArgv);
  TSteadyClock Clock;
  struct TRun {
    std::uint32_t IntervalMs;
    std::size_t Ticks;
  };
  // --levers: the wait levers alone, for repeated runs.
  const bool LeversOnly = AArgc > 1 && std::string(AArgv[1]) == "--levers";
  for (const TRun& Run : {TRun{1, 3000}, TRun{10, 1000}, TRun{50, 100}}) {
    if (LeversOnly) break;
    Print("TTimer on timerfd", Run.IntervalMs, Run.Ticks,
          RunClickTimer(Clock, Run.IntervalMs, Run.Ticks));
    Print("QTimer (PreciseTimer)", Run.IntervalMs, Run.Ticks,
          RunQTimer(Clock, Run.IntervalMs, Run.Ticks));
    Print("TTimer on the runner", Run.IntervalMs, Run.Ticks,
          RunRunnerTimer(Run.IntervalMs, Run.Ticks));
  }
  if (!LeversOnly) {
    RunDeadline(Clock, 2000, 500);
    RunDeadline(Clock, 10000, 100);
  }
  for (const std::int64_t WaitUs : {1000, 10000}) {
    const int Waits = WaitUs == 1000 ? 3000 : 500;
    RunSleepLever("sleep, default slack (50 us)", 50'000, 0, WaitUs, Waits);
    RunSleepLever("sleep, slack 1 ns", 1, 0, WaitUs, Waits);
    RunSleepLever("sleep, slack 1 ns, 20 us spin", 1, 20, WaitUs, Waits);
    RunSleepLever("sleep, slack 1 ns, 50 us spin", 1, 50, WaitUs, Waits);
    RunSleepLever("timerfd read", 1, 0, WaitUs, Waits, true);
    RunSleepLever("timerfd read, 50 us spin", 1, 50, WaitUs, Waits, true);
  }
  return 0;
}
