#pragma once
// The first click of fresh sessions, with the sink's warm-up and without:
// each round a session of clicks 10 ms apart on a runner thread that has
// idled a while, as the first session after the program starts does; how
// much later its first press reaches the receiver than the others do. The
// rounds alternate, so both kinds see the same load.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "ClickFigures.h"
#include "engine/TClickSession.h"
#include "platform/linux/TThreadRunner.h"
#include "support/FakePlatform.h"

// Passes everything on to a sink it does not own; WarmUp only when asked to.
class TWarmUpSwitch : public TInputSink {
 public:
  TWarmUpSwitch(TInputSink& AReal, bool AWarmsUp) : FReal(AReal), FWarmsUp(AWarmsUp) {}
  void MoveTo(TPoint APoint) override { FReal.MoveTo(APoint); }
  void Press(TMouseButton AButton) override { FReal.Press(AButton); }
  void Release(TMouseButton AButton) override { FReal.Release(AButton); }
  void PressKey(TKeyCode AKey) override { FReal.PressKey(AKey); }
  void ReleaseKey(TKeyCode AKey) override { FReal.ReleaseKey(AKey); }
  void Scroll(TScrollAxis AAxis, std::int32_t AAmount) override { FReal.Scroll(AAxis, AAmount); }
  void WarmUp(bool AKeys) override {
    if (FWarmsUp) FReal.WarmUp(AKeys);
  }
  void BeginBatch() override { FReal.BeginBatch(); }
  void EndBatch() override { FReal.EndBatch(); }

 private:
  TInputSink& FReal;
  bool FWarmsUp;
};

struct TFirstClickProbe {
  // The sink of the next round (a fresh one, or the same again), or null.
  std::function<TInputSink*()> Sink;
  // The receiver's record starts afresh.
  std::function<void()> Mark;
  // The receipt times of the first ACount presses since the mark, once
  // they have come (fewer on a time-out).
  std::function<std::vector<std::int64_t>(std::size_t ACount)> Presses;
};

inline void PrintFirstClicks(const char* AWhat, const TFirstClickProbe& AProbe, int ARounds) {
  constexpr std::size_t Clicks = 12;
  constexpr int IntervalMs = 10;
  std::vector<double> Late[2];
  for (int Round = 0; Round < 2 * ARounds; ++Round) {
    const bool WarmsUp = Round % 2 == 0;
    TInputSink* Sink = AProbe.Sink();
    if (!Sink) return;
    TThreadRunner Runner(std::make_unique<TWarmUpSwitch>(*Sink, WarmsUp));
    TFakePointer Pointer;
    TClickSession Session(Runner, Pointer);
    TClickOptions Options;
    Options.IntervalMs = IntervalMs;
    Session.SetOptions(Options);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    AProbe.Mark();
    Session.Start();
    const std::vector<std::int64_t> Times = AProbe.Presses(Clicks);
    Session.Stop();
    if (Times.size() == Clicks) Late[WarmsUp ? 1 : 0].push_back(FirstLatenessUs(Times, IntervalMs));
  }
  for (int WarmsUp = 1; WarmsUp >= 0; --WarmsUp) {
    std::vector<double> L = Late[WarmsUp];
    if (L.empty()) continue;
    std::sort(L.begin(), L.end());
    std::printf(
        "  %s: first press of %zu sessions %s the warm-up, late against the median of the "
        "others: p50 %+.0f us, p90 %+.0f us, max %+.0f us\n",
        AWhat, L.size(), WarmsUp ? "with" : "without", Percentile(L, 500), Percentile(L, 900),
        L.back());
  }
  std::fflush(stdout);
}
