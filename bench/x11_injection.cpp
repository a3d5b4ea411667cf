// How fast and how promptly the X11 input sink injects clicks, on a private
// Xvfb, seen by an independent client. Prints figures; never fails.
#include <QString>
#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include "FirstClicks.h"
#include "platform/x11/TX11InputSink.h"
#include "support/TXWatcher.h"
#include "support/TXvfb.h"

namespace {

double Percentile(std::vector<std::int64_t> AValues, double AP) {
  if (AValues.empty()) return 0;
  std::sort(AValues.begin(), AValues.end());
  const std::size_t I = std::min(AValues.size() - 1, static_cast<std::size_t>(AP * AValues.size()));
  return static_cast<double>(AValues[I]);
}

}  // namespace

int main() {
  TXvfb Server({{1920, 1080}});
  if (!Server.IsRunning()) {
    std::printf("x11_injection: no Xvfb: %s\n", Server.Error().c_str());
    return 0;
  }
  QString Error;
  TX11InputSink Sink(Server.DisplayName(), Error);
  if (!Sink.IsOpen()) {
    std::printf("x11_injection: %s\n", qPrintable(Error));
    return 0;
  }
  TXWatcher Watcher(Server.Display());
  Sink.MoveTo(TPoint{700, 400});
  Watcher.WaitForEvents(1);
  Watcher.Clear();

  // Throughput: press/release pairs back to back, the watcher reading on
  // its own thread so the server never waits for it.
  constexpr int Clicks = 50000;
  bool AllSeen = false;
  std::int64_t LastSeenUs = 0;
  std::thread Reader([&] {
    AllSeen = Watcher.WaitForEvents(2 * Clicks, 60000);
    if (!Watcher.Events().empty()) LastSeenUs = Watcher.Events().back().ReceivedUs;
  });
  const std::int64_t StartUs = TXWatcher::NowUs();
  for (int I = 0; I < Clicks; ++I) {
    Sink.Press(TMouseButton::mbLeft);
    Sink.Release(TMouseButton::mbLeft);
  }
  const std::int64_t SentUs = TXWatcher::NowUs();
  Reader.join();
  std::printf("x11_injection: %d clicks (XFlush per call, XSync every 1024 calls or 250 ms)\n",
              Clicks);
  std::printf("  Press/Release calls done: %.0f clicks/s (%.2f us per click)\n",
              Clicks * 1e6 / double(SentUs - StartUs), double(SentUs - StartUs) / Clicks);
  if (AllSeen)
    std::printf("  seen by the watcher:      %.0f clicks/s (all %d presses and releases)\n",
                Clicks * 1e6 / double(LastSeenUs - StartUs), 2 * Clicks);
  else
    std::printf("  watcher saw only %zu of %d events\n", Watcher.Events().size(), 2 * Clicks);

  // Latency: one press or release at a time, from the call to the watcher's read.
  constexpr int Samples = 4000;
  std::vector<std::int64_t> Latency;
  Latency.reserve(Samples);
  Watcher.Clear();
  for (int I = 0; I < Samples; ++I) {
    const std::size_t Before = Watcher.Events().size();
    const std::int64_t T0 = TXWatcher::NowUs();
    if (I % 2 == 0)
      Sink.Press(TMouseButton::mbLeft);
    else
      Sink.Release(TMouseButton::mbLeft);
    if (!Watcher.WaitForEvents(Before + 1, 2000)) break;
    Latency.push_back(Watcher.Events().back().ReceivedUs - T0);
  }
  std::printf("  call -> watcher latency over %zu calls: p50 %.0f us, p99 %.0f us, max %.0f us\n",
              Latency.size(), Percentile(Latency, 0.50), Percentile(Latency, 0.99),
              Percentile(Latency, 1.0));

  // A sink of its own each round, as the program has after it starts.
  std::unique_ptr<TX11InputSink> RoundSink;
  TFirstClickProbe Probe;
  Probe.Sink = [&]() -> TInputSink* {
    RoundSink.reset();
    QString Why;
    RoundSink = std::make_unique<TX11InputSink>(Server.DisplayName(), Why);
    return RoundSink->IsOpen() ? RoundSink.get() : nullptr;
  };
  Probe.Mark = [&] { Watcher.Clear(); };
  Probe.Presses = [&](std::size_t ACount) {
    std::vector<std::int64_t> Times;
    // A release follows each press.
    Watcher.WaitForEvents(2 * ACount, 5000);
    for (const TXPointerEvent& Event : Watcher.Events())
      if (Event.Kind == TXEventKind::xekPress && Times.size() < ACount)
        Times.push_back(Event.ReceivedUs);
    return Times;
  };
  PrintFirstClicks("x11", Probe, 15);
  return 0;
}
