#pragma once
// Where our own input moved the pointer: a sink that passes everything on
// and remembers the points it sent, so that a watcher of the real pointer
// can tell our moves from the user's. Sends come from the session's runner
// thread, reads from the window's; a lock keeps them apart.
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/TInputSink.h"
#include "platform/TSessionRunner.h"

class TInputTap : public TInputSink {
 public:
  // The points kept: far more than a hook lags behind.
  static constexpr std::size_t Capacity = 512;

  explicit TInputTap(TInputSink& ATarget) : FTarget(ATarget) {}
  void MoveTo(TPoint APoint) override;
  void Press(TMouseButton AButton) override { FTarget.Press(AButton); }
  void Release(TMouseButton AButton) override { FTarget.Release(AButton); }
  void PressKey(TKeyCode AKey) override { FTarget.PressKey(AKey); }
  void ReleaseKey(TKeyCode AKey) override { FTarget.ReleaseKey(AKey); }
  bool SendsKeys() const override { return FTarget.SendsKeys(); }
  void Scroll(TScrollAxis AAxis, std::int32_t AAmount) override { FTarget.Scroll(AAxis, AAmount); }
  void WarmUp(bool AKeys) override { FTarget.WarmUp(AKeys); }
  void Settle() override { FTarget.Settle(); }
  void BeginBatch() override { FTarget.BeginBatch(); }
  void EndBatch() override { FTarget.EndBatch(); }

  // Whether APoint is one of the points sent and not yet matched, each
  // first put through AMap (a clamp to the desktop) and compared within
  // ATolerance pixels. A match forgets it and every point sent before it:
  // the pointer has been there since.
  template <class TMap>
  bool MatchSent(TPoint APoint, int ATolerance, TMap AMap);
  void Forget();

 private:
  TInputSink& FTarget;
  std::mutex FLock;
  std::deque<TPoint> FSent;
};

// A runner whose input goes through a tap; everything else is the inner
// runner's.
class TTappedRunner : public TSessionRunner {
 public:
  TTappedRunner(TSessionRunner& AInner, TInputTap& ATap) : FInner(AInner), FTap(ATap) {}
  TClock& Clock() override { return FInner.Clock(); }
  TInputSink& Input() override { return FTap; }
  std::unique_lock<std::mutex> Lock() override { return FInner.Lock(); }
  void Report(std::function<void()> AReport) override { FInner.Report(std::move(AReport)); }
  bool ReportsAtOnce() const override { return FInner.ReportsAtOnce(); }
  void WarmUp(bool AKeys) override { FInner.WarmUp(AKeys); }
  void Settle() override { FInner.Settle(); }

 private:
  TSessionRunner& FInner;
  TInputTap& FTap;
};

template <class TMap>
bool TInputTap::MatchSent(TPoint APoint, int ATolerance, TMap AMap) {
  const std::lock_guard Guard(FLock);
  // Oldest first: the hook reports moves in the order they were sent.
  for (std::size_t I = 0; I < FSent.size(); ++I) {
    const TPoint Sent = AMap(FSent[I]);
    const int Dx = Sent.X - APoint.X;
    const int Dy = Sent.Y - APoint.Y;
    if (Dx >= -ATolerance && Dx <= ATolerance && Dy >= -ATolerance && Dy <= ATolerance) {
      FSent.erase(FSent.begin(), FSent.begin() + static_cast<std::ptrdiff_t>(I) + 1);
      return true;
    }
  }
  return false;
}
