// Playback fidelity: a 20 s macro of 2,000 events played by the player
// through the real X11 sink into a private Xvfb, every event stamped on
// arrival by an independent X client on a thread of its own. Figures: the
// timing error of each event against its recorded offset (from the events'
// typical lateness, so neither the start-up of the session nor one late
// first event counts), its p50 and p99, and the drift at the last event.
// Then a keyboard-heavy macro of the same length and pace (four key events
// in five) in the same run, its figures as ratios to the mouse macro's. The
// player runs on a runner thread of its own, as in the program;
// --event-loop plays on this thread's event loop instead.
#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "macros/RecordedMacro.h"
#include "macros/TMacroPlayer.h"
#include "platform/TEventLoopRunner.h"
#include "platform/linux/TSteadyClock.h"
#include "platform/linux/TThreadRunner.h"
#include "platform/x11/TX11InputSink.h"
#include "support/QtApp.h"
#include "support/TXWatcher.h"
#include "support/TXvfb.h"

namespace {

constexpr int EventCount = 2000;
constexpr std::uint32_t SpacingMs = 10;

// Every event shows as one event at the watcher: moves go to a new point
// each time, and a press or release happens where the pointer is.
TRecordedMacro MakeMacro() {
  TRecordedMacro Macro;
  Macro.SetName(QStringLiteral("mouse macro"));
  auto& Events = Macro.Events();
  std::int32_t X = 100;
  std::int32_t Y = 100;
  for (int I = 0; I < EventCount; ++I) {
    const std::uint32_t Offset = SpacingMs * std::uint32_t(I + 1);
    if (I % 50 == 48) {
      Events.push_back({Offset, mekDown, X, Y, 0});
    } else if (I % 50 == 49) {
      Events.push_back({Offset, mekUp, X, Y, 0});
    } else {
      X = 100 + (I * 7) % 1000;
      Y = 100 + (I * 3) % 700;
      Events.push_back({Offset, mekMove, X, Y, -1});
    }
  }
  Macro.SetDurationMs(Events.back().DeltaMs);
  return Macro;
}

// Typing: letters pressed and released in turn (each press and release one
// event at the watcher), with a move to a new point every fifth event.
TRecordedMacro MakeKeyboardMacro() {
  TRecordedMacro Macro;
  Macro.SetName(QStringLiteral("keyboard-heavy macro"));
  auto& Events = Macro.Events();
  int Keys = 0;
  for (int I = 0; I < EventCount; ++I) {
    const std::uint32_t Offset = SpacingMs * std::uint32_t(I + 1);
    const std::int32_t X = 100 + (I * 7) % 1000;
    const std::int32_t Y = 100 + (I * 3) % 700;
    if (I % 5 == 4) {
      Events.push_back({Offset, mekMove, X, Y, -1});
      continue;
    }
    // KEY_Q .. KEY_P, then again.
    const std::int32_t Code = 16 + (Keys / 2) % 10;
    Events.push_back({Offset, Keys % 2 == 0 ? mekKeyDown : mekKeyUp, 0, 0, Code});
    ++Keys;
  }
  Macro.SetDurationMs(Events.back().DeltaMs);
  return Macro;
}

// Stamps every call the player makes, so the scheduler's own error can be
// told apart from the way through the server to the watcher.
class TStampingSink : public TInputSink {
 public:
  explicit TStampingSink(std::unique_ptr<TInputSink> AReal) : FReal(std::move(AReal)) {
    SentUs.reserve(2 * EventCount + 16);
  }
  void MoveTo(TPoint APoint) override {
    SentUs.push_back(TXWatcher::NowUs());
    FReal->MoveTo(APoint);
  }
  void Press(TMouseButton AButton) override {
    SentUs.push_back(TXWatcher::NowUs());
    FReal->Press(AButton);
  }
  void Release(TMouseButton AButton) override {
    SentUs.push_back(TXWatcher::NowUs());
    FReal->Release(AButton);
  }
  void PressKey(TKeyCode AKey) override {
    SentUs.push_back(TXWatcher::NowUs());
    FReal->PressKey(AKey);
  }
  void ReleaseKey(TKeyCode AKey) override {
    SentUs.push_back(TXWatcher::NowUs());
    FReal->ReleaseKey(AKey);
  }
  void WarmUp(bool AKeys) override {
    if (WarmsUp) FReal->WarmUp(AKeys);
  }
  void BeginBatch() override { FReal->BeginBatch(); }
  void EndBatch() override { FReal->EndBatch(); }
  std::vector<std::int64_t> SentUs;
  // Off: the playback starts with the sink as cold as it was before there
  // was a warm-up, for a comparison in one run.
  bool WarmsUp = true;

 private:
  std::unique_ptr<TInputSink> FReal;
};

double Percentile(std::vector<double> AValues, double AFraction) {
  if (AValues.empty()) return 0;
  std::sort(AValues.begin(), AValues.end());
  return AValues[std::size_t(AFraction * double(AValues.size() - 1))];
}

struct TErrorFigures {
  bool Have = false;
  double P50 = 0, P99 = 0, Max = 0, Mean = 0, Drift = 0;
  // The first event's error: how much later it came than the others.
  double First = 0;
};

// Errors against the recorded offsets, from the typical (median) lateness
// of the events: a first event that comes late does not shift all others.
TErrorFigures Figures(const std::vector<std::int64_t>& ATimes,
                      const std::vector<TMacroMouseEvent>& AEvents) {
  TErrorFigures Result;
  if (ATimes.size() < 2) return Result;
  std::vector<double> Errors;
  for (std::size_t I = 0; I < ATimes.size(); ++I)
    Errors.push_back(double(ATimes[I] - ATimes[0]) -
                     double(AEvents[I].DeltaMs - AEvents[0].DeltaMs) * 1000.0);
  std::vector<double> Sorted = Errors;
  std::nth_element(Sorted.begin(), Sorted.begin() + long(Sorted.size() / 2), Sorted.end());
  const double Typical = Sorted[Sorted.size() / 2];
  for (double& E : Errors) E -= Typical;
  std::vector<double> Abs;
  for (double E : Errors) {
    Abs.push_back(std::fabs(E));
    Result.Mean += E;
  }
  Result.Have = true;
  Result.Mean /= double(Errors.size());
  Result.P50 = Percentile(Abs, 0.5);
  Result.P99 = Percentile(Abs, 0.99);
  Result.Max = Percentile(Abs, 1.0);
  Result.Drift = Errors.back();
  Result.First = Errors.front();
  return Result;
}

void Report(const char* AWhat, const TErrorFigures& AFigures) {
  if (!AFigures.Have) return;
  std::printf(
      "  %s: timing error p50 %.0f us, p99 %.0f us, max %.0f us, mean %+.0f us; "
      "drift at the last event %+.0f us\n",
      AWhat, AFigures.P50, AFigures.P99, AFigures.Max, AFigures.Mean, AFigures.Drift);
  std::printf("  %s: first event late by %+.0f us against the median of the others\n", AWhat,
              AFigures.First);
}

void ReportRatio(const char* AWhat, const TErrorFigures& AKeys, const TErrorFigures& AMouse) {
  if (!AKeys.Have || !AMouse.Have) return;
  const auto Ratio = [](double A, double B) { return B > 0 ? A / B : 0.0; };
  std::printf("  %s, keyboard to mouse: p50 x%.2f, p99 x%.2f, max x%.2f\n", AWhat,
              Ratio(AKeys.P50, AMouse.P50), Ratio(AKeys.P99, AMouse.P99),
              Ratio(AKeys.Max, AMouse.Max));
}

struct TPlayed {
  TErrorFigures Seen, Sent;
};

bool IsKey(const TMacroMouseEvent& AEvent) {
  return AEvent.Kind == mekKeyDown || AEvent.Kind == mekKeyUp;
}

TXEventKind SeenKind(const TMacroMouseEvent& AEvent) {
  switch (AEvent.Kind) {
    case mekDown:
      return TXEventKind::xekPress;
    case mekUp:
      return TXEventKind::xekRelease;
    case mekKeyDown:
      return TXEventKind::xekKeyPress;
    case mekKeyUp:
      return TXEventKind::xekKeyRelease;
    default:
      return TXEventKind::xekMotion;
  }
}

// The first playback of a fresh sink and runner, as after the program
// starts: how much later its first event reaches the watcher than the
// others, over ARounds rounds with the sink's warm-up and as many without,
// taken in turn so that both see the same load.
void FreshFirstEvents(const TXvfb& AServer, TXWatcher& AWatcher, int ARounds) {
  constexpr int Moves = 30;
  std::vector<double> Late[2];
  for (int Round = 0; Round < 2 * ARounds; ++Round) {
    const bool WarmsUp = Round % 2 == 0;
    QString Error;
    auto Sink = std::make_unique<TX11InputSink>(AServer.DisplayName(), Error);
    if (!Sink->IsOpen()) return;
    auto Stamping = std::make_unique<TStampingSink>(std::move(Sink));
    Stamping->WarmsUp = WarmsUp;
    TThreadRunner Runner(std::move(Stamping));
    TMacroPlayer Player(Runner);
    TRecordedMacro Macro;
    // One pixel on from the last point each time, the first move of a
    // round too: a long move costs the server more than a short one.
    for (int I = 0; I < Moves; ++I)
      Macro.Events().push_back(
          {std::uint32_t(10 * (I + 1)), mekMove, 100 + (Round * Moves + I) % 1000, 100, -1});
    Macro.SetDurationMs(Macro.Events().back().DeltaMs);
    std::atomic<bool> Finished{false};
    Player.OnFinished = [&] { Finished = true; };
    AWatcher.Clear();
    std::atomic<bool> Played{false};
    std::thread Reader([&] {
      while (!Played) AWatcher.PumpFor(10);
    });
    Player.Play(Macro, false, 1);
    while (!Finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    Played = true;
    Reader.join();
    AWatcher.PumpFor(50);
    std::vector<std::int64_t> Times;
    for (const TXPointerEvent& Event : AWatcher.Events())
      if (Event.Kind == TXEventKind::xekMotion) Times.push_back(Event.ReceivedUs);
    if (Times.size() != std::size_t(Moves)) continue;
    std::vector<double> Rest;
    for (std::size_t I = 1; I < Times.size(); ++I)
      Rest.push_back(double(Times[I] - Times[0]) - double(I) * 10'000.0);
    std::sort(Rest.begin(), Rest.end());
    Late[WarmsUp ? 1 : 0].push_back(-Rest[Rest.size() / 2]);
  }
  for (int WarmsUp = 1; WarmsUp >= 0; --WarmsUp) {
    std::vector<double>& L = Late[WarmsUp];
    if (L.empty()) continue;
    std::printf(
        "first event of %zu fresh playbacks %s the warm-up, late against the median of the "
        "others: p50 %+.0f us, p90 %+.0f us, max %+.0f us\n",
        L.size(), WarmsUp ? "with" : "without", Percentile(L, 0.5), Percentile(L, 0.9),
        Percentile(L, 1.0));
  }
}

}  // namespace

int main(int AArgc, char** AArgv) {
  const bool OnEventLoop = AArgc > 1 && std::strcmp(AArgv[1], "--event-loop") == 0;
  TXvfb Server({{1280, 1024}});
  if (!Server.IsRunning()) {
    std::printf("playback fidelity: no Xvfb (%s)\n", Server.Error().c_str());
    return 0;
  }
  const TRecordedMacro MouseMacro = MakeMacro();
  const TRecordedMacro KeyboardMacro = MakeKeyboardMacro();
  EnsureQtApp();

  QString Error;
  auto OwnSink = std::make_unique<TX11InputSink>(Server.DisplayName(), Error);
  TX11InputSink& Sink = *OwnSink;
  if (!Sink.IsOpen()) {
    std::printf("playback fidelity: %s\n", qPrintable(Error));
    return 0;
  }
  TSteadyClock Clock;
  auto OwnStamping = std::make_unique<TStampingSink>(std::move(OwnSink));
  TStampingSink& Stamping = *OwnStamping;
  TXWatcher Watcher(Server.Display());
  if (!Watcher.IsReady()) {
    std::printf("playback fidelity: no watcher\n");
    return 0;
  }
  Watcher.WatchKeys();
  std::unique_ptr<TSessionRunner> Runner;
  if (OnEventLoop)
    Runner = std::make_unique<TEventLoopRunner>(Clock, Stamping);
  else
    Runner = std::make_unique<TThreadRunner>(std::move(OwnStamping));
  TMacroPlayer Player(*Runner);
  bool Finished = false;
  Player.OnFinished = [&] { Finished = true; };

  const auto Play = [&](const TRecordedMacro& AMacro) {
    Watcher.Clear();
    {
      const auto Lock = Runner->Lock();
      Stamping.SentUs.clear();
    }
    Finished = false;
    // The watcher reads on a thread of its own, so its stamps are taken on
    // arrival while this one runs the player's timers.
    std::atomic<bool> Played{false};
    std::thread Reader([&] {
      while (!Played) Watcher.PumpFor(10);
    });
    const std::int64_t StartUs = TXWatcher::NowUs();
    Player.Play(AMacro, false, 1);
    while (!Finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    {
      // The runner's thread is idle now; its lock keeps it so.
      const auto Lock = Runner->Lock();
      Sink.Sync();
    }
    Played = true;
    Reader.join();
    Watcher.PumpFor(200);

    // A press or release is preceded by a move to its own point, which the
    // server reports although nothing moves: leave those out.
    std::vector<TXPointerEvent> Seen;
    for (const TXPointerEvent& Event : Watcher.Events()) {
      if (Event.Kind == TXEventKind::xekMotion && !Seen.empty() &&
          Seen.back().RootX == Event.RootX && Seen.back().RootY == Event.RootY)
        continue;
      Seen.push_back(Event);
    }
    const auto& Events = AMacro.Events();
    TPlayed Result;
    const std::size_t Count = std::min<std::size_t>(Seen.size(), Events.size());
    std::printf(
        "playback fidelity, %s: %zu events over %.0f s through the player (%s) and the "
        "X11 sink\n",
        qPrintable(AMacro.Name()), Events.size(), AMacro.DurationMs() / 1000.0,
        OnEventLoop ? "on the event loop" : "on a runner thread");
    std::printf("  events seen: %zu of %zu\n", Seen.size(), Events.size());
    // The time each event was sent: its last record (a button's press or
    // release comes after the move to its point).
    std::vector<std::int64_t> SentUs;
    for (std::size_t I = 0, Record = 0; I < Events.size(); ++I) {
      Record += Events[I].Kind == mekDown || Events[I].Kind == mekUp ? 2 : 1;
      if (Record <= Stamping.SentUs.size()) SentUs.push_back(Stamping.SentUs[Record - 1]);
    }
    if (SentUs.size() == Events.size()) Result.Sent = Figures(SentUs, Events);
    if (Count >= 2) {
      std::size_t Misplaced = 0;
      std::vector<std::int64_t> SeenUs;
      for (std::size_t I = 0; I < Count; ++I) {
        const bool Wrong =
            Seen[I].Kind != SeenKind(Events[I]) ||
            (IsKey(Events[I]) ? Seen[I].Keycode != Events[I].Button + 8
                              : Seen[I].RootX != Events[I].X || Seen[I].RootY != Events[I].Y);
        Misplaced += Wrong;
        SeenUs.push_back(Seen[I].ReceivedUs);
      }
      std::printf("  out of place or of the wrong kind: %zu\n", Misplaced);
      std::printf("  first event seen %.2f ms after the start of the session (its offset %u ms)\n",
                  double(Seen[0].ReceivedUs - StartUs) / 1000.0, Events[0].DeltaMs);
      // Timing means something only when every event came, in its place.
      if (Count == Events.size() && Misplaced == 0)
        Result.Seen = Figures(SeenUs, Events);
      else
        std::printf("  (not every event arrived as sent: no timing at the watcher)\n");
    }
    Report("seen by the watcher", Result.Seen);
    Report("sent by the player ", Result.Sent);
    return Result;
  };

  // The first playback pays for the sink's and the runner's first use, as
  // the first one after the program starts does; a short one first keeps
  // that out of the reference, and shows how late its first event is.
  TRecordedMacro WarmUp;
  WarmUp.SetName(QStringLiteral("first playback"));
  WarmUp.Events() = {{10, mekMove, 50, 50, -1},
                     {20, mekKeyDown, 0, 0, 57},
                     {30, mekKeyUp, 0, 0, 57}};
  for (std::uint32_t I = 0; I < 100; ++I)
    WarmUp.Events().push_back({40 + 10 * I, mekMove, std::int32_t(60 + I), 60, -1});
  WarmUp.SetDurationMs(WarmUp.Events().back().DeltaMs);
  Play(WarmUp);
  if (!OnEventLoop) FreshFirstEvents(Server, Watcher, 15);
  // The mouse macro is the reference the keyboard one is compared with.
  const TPlayed Mouse = Play(MouseMacro);
  const TPlayed Keys = Play(KeyboardMacro);
  ReportRatio("seen by the watcher", Keys.Seen, Mouse.Seen);
  ReportRatio("sent by the player ", Keys.Sent, Mouse.Sent);
  return 0;
}
