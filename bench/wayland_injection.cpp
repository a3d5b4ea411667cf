// How fast and how promptly the Wayland input sink injects, on a private
// headless sway, seen by an independent client. Prints figures; never fails.
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "FirstClicks.h"
#include "platform/wayland/TWaylandConnection.h"
#include "platform/wayland/TWaylandInputSink.h"
#include "support/wayland/TSway.h"
#include "support/wayland/TWlWatcher.h"

namespace {

// Measures a virtual pointer on a headless sway from both ends: the sink's calls are timed here,
// and the watcher, a separate client, stamps what arrives. Setup is timed first, then a burst of
// clicks for throughput, then single events for latency, and last the first clicks of sessions
// through the probe. Each stage after the first move notes the watcher's event count before it
// sends and looks only at events from that index on, so earlier traffic does not count. Latencies
// subtract a NowUs value from the watcher's ReceivedUs, so both must come from the same clock.
std::int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Sorts its own copy, so the caller's samples keep their order. The index is AP times the size,
// cut off at the last element: with 4000 samples 0.50 picks index 2000, and 1.0 gives 4000, which
// becomes 3999, the maximum. No samples give 0.
double Percentile(std::vector<std::int64_t> AValues, double AP) {
  if (AValues.empty()) return 0;
  std::sort(AValues.begin(), AValues.end());
  const std::size_t I = std::min(AValues.size() - 1, static_cast<std::size_t>(AP * AValues.size()));
  return static_cast<double>(AValues[I]);
}

void PrintLatency(const char* AWhat, const std::vector<std::int64_t>& ALatency) {
  std::printf("  %s -> watcher over %zu events: p50 %.0f us, p99 %.0f us, max %.0f us\n", AWhat,
              ALatency.size(), Percentile(ALatency, 0.50), Percentile(ALatency, 0.99),
              Percentile(ALatency, 1.0));
}

}  // namespace

int main() {
  TSway Sway({TSwayOutput{1920, 1080, 0, 0}});
  if (!Sway.IsRunning()) {
    std::printf("wayland_injection: no sway: %s\n", Sway.Error().c_str());
    return 0;
  }
  TWlWatcher Watcher(Sway);
  if (!Watcher.WaitReady()) {
    std::printf("wayland_injection: the watcher did not start: %s\n", Watcher.Error().c_str());
    return 0;
  }
  QString Error;
  const std::int64_t OpenUs = NowUs();
  auto Connection = TWaylandConnection::Open(QString::fromStdString(Sway.SocketPath()), Error);
  if (!Connection) {
    std::printf("wayland_injection: %s\n", qPrintable(Error));
    return 0;
  }
  // Splits the setup time in two: before this stamp the connection, after it the sink's
  // constructor.
  const std::int64_t ConnectedUs = NowUs();
  TWaylandInputSink Sink(*Connection, Error);
  const std::int64_t ReadyUs = NowUs();
  if (!Sink.IsReady()) {
    std::printf("wayland_injection: %s\n", qPrintable(Error));
    return 0;
  }
  // The very first move, sent at once: it must count even though the
  // watcher only now learns of the pointer.
  Sink.MoveTo({700, 400});
  // Searches from index 0, since no count was taken before the move; X == 700 picks it out.
  const bool FirstLanded = Watcher.WaitFor(
      0, [](const TWlPointerEvent& AEvent) { return AEvent.IsPosition() && AEvent.X == 700; },
      2000);
  Watcher.WaitPointer();
  std::printf("wayland_injection: headless sway 1920x1080, one virtual pointer\n");
  std::printf(
      "  connect + globals: %.1f ms; virtual pointer usable after %.2f ms "
      "(seat capability after %.2f ms, no settle)\n",
      (ConnectedUs - OpenUs) / 1000.0, (ReadyUs - ConnectedUs) / 1000.0,
      Sink.CapabilityWaitUs() / 1000.0);
  std::printf("  first move right after creation %s\n",
              FirstLanded ? "landed" : "was lost (within 2 s)");

  // Throughput: press/release pairs back to back; the watcher reads on its
  // own thread.
  constexpr int Clicks = 50000;
  // Must be read before the first press, or early events would fall outside the range searched
  // below.
  std::size_t From = Watcher.Count();
  const std::uint64_t WaitsBefore = Connection->FullSocketWaits();
  const std::int64_t StartUs = NowUs();
  for (int I = 0; I < Clicks; ++I) {
    Sink.Press(TMouseButton::mbLeft);
    Sink.Release(TMouseButton::mbLeft);
  }
  // Taken before the wait, so the sending rate leaves out the time the watcher needs to catch up.
  const std::int64_t SentUs = NowUs();
  std::size_t Buttons = 0;
  const bool AllSeen = Watcher.WaitFor(
      From,
      [&](const TWlPointerEvent& AEvent) {
        // The kind is tested first, so other events do not raise the count; the wait ends at
        // button event 100,000, two for each of the 50,000 clicks.
        return AEvent.Kind == TWlEventKind::wekButton && ++Buttons == 2 * Clicks;
      },
      120000);
  // The rate seen ends at the last button event's own receive stamp, not at the moment this thread
  // wakes from the wait.
  std::int64_t LastSeenUs = 0;
  for (const TWlPointerEvent& E : Watcher.EventsFrom(From))
    if (E.Kind == TWlEventKind::wekButton) LastSeenUs = E.ReceivedUs;
  std::printf("  %d clicks (button + frame + flush per event):\n", Clicks);
  std::printf(
      "    Press/Release calls done: %.0f clicks/s (%.2f us per click), "
      "socket full %llu times\n",
      Clicks * 1e6 / double(SentUs - StartUs), double(SentUs - StartUs) / Clicks,
      static_cast<unsigned long long>(Connection->FullSocketWaits() - WaitsBefore));
  if (AllSeen)
    std::printf("    seen by the watcher:      %.0f clicks/s (all %d presses and releases)\n",
                Clicks * 1e6 / double(LastSeenUs - StartUs), 2 * Clicks);
  else
    std::printf("    the watcher saw only %zu of %d button events\n", Buttons, 2 * Clicks);

  // Latency: one event at a time, from the call to the watcher's read.
  constexpr int Samples = 4000;
  std::vector<std::int64_t> MoveLatency, ButtonLatency;
  for (int I = 0; I < Samples; ++I) {
    From = Watcher.Count();
    const std::int64_t T0 = NowUs();
    // Consecutive targets always differ: (100, 100), then (101, 107), with X starting over at 100
    // after 1099.
    Sink.MoveTo({100 + I % 1000, 100 + (I * 7) % 800});
    TWlPointerEvent Seen;
    // A timeout ends the series; the figures then cover the samples gathered so far, and their
    // number is printed with them.
    if (!Watcher.WaitForPosition(From, Seen, 2000)) break;
    MoveLatency.push_back(Seen.ReceivedUs - T0);
  }
  for (int I = 0; I < Samples; ++I) {
    From = Watcher.Count();
    const std::int64_t T0 = NowUs();
    // Even rounds press and odd ones release, so each call changes the button's state and a full
    // run of 4000 ends with it released.
    if (I % 2 == 0)
      Sink.Press(TMouseButton::mbLeft);
    else
      Sink.Release(TMouseButton::mbLeft);
    if (!Watcher.WaitFor(
            From,
            [](const TWlPointerEvent& AEvent) { return AEvent.Kind == TWlEventKind::wekButton; },
            2000))
      break;
    ButtonLatency.push_back(Watcher.EventsFrom(From).front().ReceivedUs - T0);
  }
  PrintLatency("MoveTo", MoveLatency);
  PrintLatency("Press/Release", ButtonLatency);

  // The same virtual pointer throughout (a new one's first events can be
  // lost), used by one runner thread at a time, idle before each session.
  TFirstClickProbe Probe;
  Probe.Sink = [&]() -> TInputSink* { return &Sink; };
  // Reuses From, captured by reference, as the start of the range that Presses reads; Mark
  // therefore has to run before the clicks it is to cover.
  Probe.Mark = [&] { From = Watcher.Count(); };
  Probe.Presses = [&](std::size_t ACount) {
    std::size_t Seen = 0;
    Watcher.WaitFor(
        From,
        [&](const TWlPointerEvent& AEvent) {
          return AEvent.Kind == TWlEventKind::wekButton && AEvent.Pressed && ++Seen == ACount;
        },
        5000);
    // Collected whether or not the wait succeeded, so after a timeout the list may be shorter than
    // ACount; presses beyond ACount are left out.
    std::vector<std::int64_t> Times;
    for (const TWlPointerEvent& E : Watcher.EventsFrom(From))
      if (E.Kind == TWlEventKind::wekButton && E.Pressed && Times.size() < ACount)
        Times.push_back(E.ReceivedUs);
    return Times;
  };
  PrintFirstClicks("wayland", Probe, 15);
  return 0;
}
