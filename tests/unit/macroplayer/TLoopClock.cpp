/*
 * Wraps a timer of the fake clock so that deadlines slip by the set latency and a timeout within a
 * blocked stretch is put off until the stretch ends.
 */
#include "TLoopClock.h"

class TLoopClock::TTimer : public TTimerSource {
 public:
  explicit TTimer(TLoopClock& AOwner) : FOwner(AOwner), FInner(AOwner.FClock.CreateTimer()) {
    FInner->OnTimeout = [this] { Fire(); };
  }
  void Start(std::uint32_t AIntervalMs) override { FInner->Start(AIntervalMs); }
  void StartAt(std::int64_t ADeadlineUs) override {
    FInner->StartAt(ADeadlineUs + FOwner.LatencyUs);
  }
  void Stop() override { FInner->Stop(); }
  bool IsActive() const override { return FInner->IsActive(); }

 private:
  void Fire() {
    if (FOwner.NowUs() < FOwner.FBlockedUntilUs) {
      FInner->StartAt(FOwner.FBlockedUntilUs);
      return;
    }
    // Counted before either handler runs, so both see the number of the turn they are in.
    ++FOwner.Turns;
    if (FOwner.OnTurn) FOwner.OnTurn();
    if (OnTimeout) OnTimeout();
  }

  TLoopClock& FOwner;
  std::unique_ptr<TTimerSource> FInner;
};

std::unique_ptr<TTimerSource> TLoopClock::CreateTimer() { return std::make_unique<TTimer>(*this); }
