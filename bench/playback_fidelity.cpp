// Playback fidelity: a 20 s macro of 2,000 events played by the player
// through the real X11 sink into a private Xvfb, every event stamped on
// arrival by an independent X client on a thread of its own. Figures: the
// timing error of each event against its recorded offset (measured from the
// first event, so the start-up of the session does not count), its p50 and
// p99, and the drift at the last event. The player runs on a runner thread
// of its own, as in the program; --event-loop plays on this thread's event
// loop instead.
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
  Macro.SetName(QStringLiteral("fidelity"));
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
  void BeginBatch() override { FReal->BeginBatch(); }
  void EndBatch() override { FReal->EndBatch(); }
  std::vector<std::int64_t> SentUs;

 private:
  std::unique_ptr<TInputSink> FReal;
};

double Percentile(std::vector<double> AValues, double AFraction) {
  std::sort(AValues.begin(), AValues.end());
  return AValues[std::size_t(AFraction * double(AValues.size() - 1))];
}

}  // namespace

int main(int AArgc, char** AArgv) {
  const bool OnEventLoop = AArgc > 1 && std::strcmp(AArgv[1], "--event-loop") == 0;
  TXvfb Server({{1280, 1024}});
  if (!Server.IsRunning()) {
    std::printf("playback fidelity: no Xvfb (%s)\n", Server.Error().c_str());
    return 0;
  }
  TRecordedMacro Macro = MakeMacro();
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
  std::unique_ptr<TSessionRunner> Runner;
  std::unique_ptr<TMacroPlayer> Player;
  if (OnEventLoop) {
    Runner = std::make_unique<TEventLoopRunner>(Clock, Stamping);
    Player = std::make_unique<TMacroPlayer>(*Runner);
  } else {
    Runner = std::make_unique<TThreadRunner>(std::move(OwnStamping));
    Player = std::make_unique<TMacroPlayer>(*Runner);
  }
  bool Finished = false;
  Player->OnFinished = [&] { Finished = true; };

  // The watcher reads on a thread of its own, so its stamps are taken on
  // arrival while this one runs the player's timers.
  std::atomic<bool> Played{false};
  std::thread Reader([&] {
    while (!Played) Watcher.PumpFor(10);
  });
  const std::int64_t StartUs = TXWatcher::NowUs();
  Player->Play(Macro, false, 1);
  while (!Finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  {
    // The runner's thread is idle now; its lock keeps it so.
    const auto Lock = Runner ? Runner->Lock() : std::unique_lock<std::mutex>();
    Sink.Sync();
  }
  Played = true;
  Reader.join();
  Watcher.PumpFor(200);

  // A press or release is preceded by a move to its own point, which the
  // server reports although nothing moves: leave those out.
  std::vector<TXPointerEvent> Seen;
  for (const TXPointerEvent& Event : Watcher.Events()) {
    if (Event.Kind == TXEventKind::xekMotion && !Seen.empty() && Seen.back().RootX == Event.RootX &&
        Seen.back().RootY == Event.RootY)
      continue;
    Seen.push_back(Event);
  }
  const std::size_t Count = std::min<std::size_t>(Seen.size(), EventCount);
  std::printf("playback fidelity, %d events over %.0f s through the player (%s) and the X11 sink\n",
              EventCount, Macro.DurationMs() / 1000.0,
              OnEventLoop ? "on the event loop" : "on a runner thread");
  std::printf("  events seen: %zu of %d\n", Seen.size(), EventCount);
  if (Count < 2) return 0;
  std::size_t Misplaced = 0;
  const auto& Events = Macro.Events();
  // The time each event was sent: its last record (a press or release comes
  // after the move to its point).
  std::vector<std::int64_t> SentUs;
  for (std::size_t I = 0, Record = 0; I < Events.size(); ++I) {
    Record += Events[I].Kind == mekMove ? 1 : 2;
    if (Record <= Stamping.SentUs.size()) SentUs.push_back(Stamping.SentUs[Record - 1]);
  }
  // Errors against the recorded offsets, measured from the first event.
  const auto Errors = [&](const std::vector<std::int64_t>& ATimes, std::size_t ACount) {
    std::vector<double> Result;
    for (std::size_t I = 0; I < ACount; ++I)
      Result.push_back(double(ATimes[I] - ATimes[0]) -
                       double(Events[I].DeltaMs - Events[0].DeltaMs) * 1000.0);
    return Result;
  };
  const auto Report = [](const char* AWhat, const std::vector<double>& AErrors) {
    std::vector<double> Abs;
    double Mean = 0;
    for (double E : AErrors) {
      Abs.push_back(std::fabs(E));
      Mean += E;
    }
    Mean /= double(AErrors.size());
    std::printf(
        "  %s: timing error p50 %.0f us, p99 %.0f us, max %.0f us, mean %+.0f us; "
        "drift at the last event %+.0f us\n",
        AWhat, Percentile(Abs, 0.5), Percentile(Abs, 0.99), Percentile(Abs, 1.0), Mean,
        AErrors.back());
  };
  std::vector<std::int64_t> SeenUs;
  for (std::size_t I = 0; I < Count; ++I) {
    const bool Move = Events[I].Kind == mekMove;
    if ((Move != (Seen[I].Kind == TXEventKind::xekMotion)) || Seen[I].RootX != Events[I].X ||
        Seen[I].RootY != Events[I].Y)
      ++Misplaced;
    SeenUs.push_back(Seen[I].ReceivedUs);
  }
  std::printf("  out of place or of the wrong kind: %zu\n", Misplaced);
  std::printf("  first event seen %.2f ms after the start of the session (its offset %u ms)\n",
              double(Seen[0].ReceivedUs - StartUs) / 1000.0, Events[0].DeltaMs);
  Report("seen by the watcher", Errors(SeenUs, Count));
  if (SentUs.size() == Events.size()) Report("sent by the player ", Errors(SentUs, SentUs.size()));
  return 0;
}
