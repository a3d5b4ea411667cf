// libei injection through TEisInputSink, measured at the receiving end: our
// libeis server behind the fake portal, on a thread of its own.
//   rate:      press/release pairs a second, from the first call to the last receipt
//   latency:   from the sink call to the server's receipt, p50 / p99
//   intervals: clicks every 1, 10 and 100 ms on the sink's runner (its own
//              thread, as a click session ticks), spacing as received
//   first:     how late the first press of a session arrives after its
//              deadline, beside the later ones
#include <time.h>

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <memory>
#include <cstdio>
#include <vector>

#include "FakePlatform.h"
#include "QtApp.h"
#include "eis/TTestDesktop.h"
#include "platform/eis/TEisInputSink.h"
#include "platform/eis/TEisRunner.h"

namespace {

std::int64_t NowUs() {
  timespec T{};
  clock_gettime(CLOCK_MONOTONIC, &T);
  return std::int64_t(T.tv_sec) * 1000000 + T.tv_nsec / 1000;
}

double Percentile(std::vector<double> AValues, double AP) {
  if (AValues.empty()) return 0;
  std::sort(AValues.begin(), AValues.end());
  return AValues[std::size_t(AP * double(AValues.size() - 1))];
}

// Press receipt times from record AFrom on.
std::vector<std::int64_t> Presses(TTestEisServer& AServer, std::size_t AFrom) {
  std::vector<std::int64_t> Times;
  const std::vector<TEisRecord> Records = AServer.Records();
  for (std::size_t I = AFrom; I < Records.size(); ++I)
    if (Records[I].Kind == TEisRecordKind::rkButton && Records[I].Press)
      Times.push_back(Records[I].ReceivedUs);
  return Times;
}

void Rate(TEisInputSink& ASink, TTestEisServer& AServer) {
  constexpr int Pairs = 20000;
  const std::size_t Before = AServer.RecordCount();
  // Each button event comes with its frame: four records a pair.
  const std::size_t Expected = Before + 4 * std::size_t(Pairs);
  const std::int64_t T0 = NowUs();
  for (int I = 0; I < Pairs; ++I) {
    ASink.Press(TMouseButton::mbLeft);
    ASink.Release(TMouseButton::mbLeft);
  }
  const std::int64_t Sent = NowUs();
  SpinUntil([&] { return AServer.RecordCount() >= Expected; }, 60000);
  const std::int64_t T1 = NowUs();
  const std::size_t Got = (AServer.RecordCount() - Before) / 4;
  std::printf("rate: %d pairs sent in %.1f ms, %zu received after %.1f ms: %.0f pairs/s\n", Pairs,
              double(Sent - T0) / 1000, Got, double(T1 - T0) / 1000,
              double(Got) * 1e6 / double(T1 - T0));
}

void Latency(TEisInputSink& ASink, TTestEisServer& AServer) {
  constexpr int Samples = 2000;
  std::vector<double> Us;
  for (int I = 0; I < Samples; ++I) {
    const std::size_t Before = AServer.RecordCount();
    const std::int64_t T0 = NowUs();
    ASink.MoveTo({I % 1900, I % 1000});
    // Busy wait: the event loop is not needed to receive on the other thread.
    while (AServer.RecordCount() == Before)
      if (NowUs() - T0 > 1000000) break;
    if (AServer.RecordCount() == Before) continue;
    Us.push_back(double(AServer.RecordAt(Before).ReceivedUs - T0));
  }
  std::printf("latency (call to receipt, %zu moves): p50 %.1f us, p99 %.1f us, max %.1f us\n",
              Us.size(), Percentile(Us, 0.5), Percentile(Us, 0.99),
              Us.empty() ? 0.0 : *std::max_element(Us.begin(), Us.end()));
}

void Intervals(TEisInputSink& ASink, TTestEisServer& AServer, std::uint32_t AIntervalMs,
               int AClicks) {
  const std::size_t Before = AServer.RecordCount();
  // On the sink's own runner, as a click session ticks.
  TSessionRunner& Runner = ASink.Runner();
  std::unique_ptr<TTimerSource> Timer = Runner.Clock().CreateTimer();
  std::atomic<int> Clicks{0};
  Timer->OnTimeout = [&] {
    if (Clicks >= AClicks) return;
    Runner.Input().Press(TMouseButton::mbLeft);
    Runner.Input().Release(TMouseButton::mbLeft);
    if (++Clicks == AClicks) Timer->Stop();
  };
  {
    const auto Lock = Runner.Lock();
    Timer->Start(AIntervalMs);
  }
  SpinUntil([&] { return Clicks >= AClicks; }, int(AIntervalMs) * AClicks + 10000);
  {
    const auto Lock = Runner.Lock();
    Timer->Stop();
  }
  SpinUntil([&] { return Presses(AServer, Before).size() >= std::size_t(AClicks); }, 5000);
  const std::vector<std::int64_t> Times = Presses(AServer, Before);
  std::vector<double> Gaps;
  for (std::size_t I = 1; I < Times.size(); ++I)
    Gaps.push_back(double(Times[I] - Times[I - 1]) / 1000);
  double Sum = 0;
  for (double G : Gaps) Sum += G;
  const double Span = Times.size() > 1 ? double(Times.back() - Times.front()) / 1000 : 0;
  std::printf(
      "interval %3u ms: %zu clicks received, mean %.3f ms, p50 %.3f, p99 %.3f, min %.3f, max "
      "%.3f; drift over %.0f ms: %+.3f ms\n",
      AIntervalMs, Times.size(), Gaps.empty() ? 0 : Sum / double(Gaps.size()),
      Percentile(Gaps, 0.5), Percentile(Gaps, 0.99),
      Gaps.empty() ? 0 : *std::min_element(Gaps.begin(), Gaps.end()),
      Gaps.empty() ? 0 : *std::max_element(Gaps.begin(), Gaps.end()), Span,
      Span - double(AIntervalMs) * double(Gaps.size()));
}

// Sessions of ten clicks on deadlines 10 ms apart, each on a fresh timer of
// the sink's runner as a new session has: how late the first press is seen
// after its deadline, beside the others.
void FirstClick(TEisInputSink& ASink, TTestEisServer& AServer) {
  constexpr int Sessions = 20, Clicks = 10;
  constexpr std::int64_t StepUs = 10000;
  TSessionRunner& Runner = ASink.Runner();
  std::vector<double> First, Rest;
  for (int S = 0; S < Sessions; ++S) {
    const std::size_t Before = AServer.RecordCount();
    std::unique_ptr<TTimerSource> Timer = Runner.Clock().CreateTimer();
    std::vector<std::int64_t> Deadlines;
    std::atomic<int> Done{0};
    Timer->OnTimeout = [&] {
      Runner.Input().Press(TMouseButton::mbLeft);
      Runner.Input().Release(TMouseButton::mbLeft);
      if (++Done < Clicks) {
        Deadlines.push_back(Deadlines.back() + StepUs);
        Timer->StartAt(Deadlines.back());
      }
    };
    {
      const auto Lock = Runner.Lock();
      Deadlines.push_back(Runner.Clock().NowUs() + 2 * StepUs);
      Timer->StartAt(Deadlines.back());
    }
    SpinUntil([&] { return Done >= Clicks; }, 5000);
    SpinUntil([&] { return Presses(AServer, Before).size() >= std::size_t(Clicks); }, 5000);
    {
      const auto Lock = Runner.Lock();
      Timer->Stop();
    }
    Timer.reset();
    const std::vector<std::int64_t> Times = Presses(AServer, Before);
    for (std::size_t I = 0; I < Times.size() && I < Deadlines.size(); ++I)
      (I == 0 ? First : Rest).push_back(double(Times[I] - Deadlines[I]));
  }
  std::printf(
      "first press of %d sessions, receipt after its deadline: p50 %.1f us, max %.1f us; the "
      "others: p50 %.1f us, p99 %.1f us\n",
      Sessions, Percentile(First, 0.5),
      First.empty() ? 0.0 : *std::max_element(First.begin(), First.end()), Percentile(Rest, 0.5),
      Percentile(Rest, 0.99));
}

}  // namespace

int main() {
  EnsureQtApp();
  TTestDesktop Desktop;
  TFakeUserStore Store;
  TEisInputSink Sink(Store, Desktop.Connect());
  bool Done = false, Ok = false;
  QString Reason;
  Sink.Prepare([&](bool AOk, const QString& AWhy) {
    Done = true;
    Ok = AOk;
    Reason = AWhy;
  });
  SpinUntil([&] { return Done; }, 10000);
  if (!Ok) {
    std::printf("no input: %s\n", qPrintable(Reason));
    return 0;
  }
  Sink.OnFailure = [](TInputFailure, const QString& AWhy) {
    std::printf("failure: %s\n", qPrintable(AWhy));
  };
  TTestEisServer& Server = Desktop.Server();
  Latency(Sink, Server);
  Rate(Sink, Server);
  Intervals(Sink, Server, 1, 2000);
  Intervals(Sink, Server, 10, 300);
  Intervals(Sink, Server, 100, 50);
  FirstClick(Sink, Server);
  Sink.Shutdown();
  return 0;
}
