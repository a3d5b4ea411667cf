#pragma once
// The virtual clock as a real event loop behaves: timers that fire a little
// late, a loop held up by a blocking handler, and a count of the loop's
// turns.
#include <functional>
#include <memory>

#include "support/FakePlatform.h"

class TLoopClock : public TClock {
 public:
  explicit TLoopClock(TFakeClock& AClock) : FClock(AClock) {}
  std::uint32_t GetTickCount() override { return FClock.GetTickCount(); }
  std::int64_t NowUs() override { return FClock.NowUs(); }
  std::unique_ptr<TTimerSource> CreateTimer() override;

  // Holds the loop up until AUntilMs: whatever falls due meanwhile fires
  // then.
  void BlockUntil(std::int64_t AUntilMs) { FBlockedUntilUs = AUntilMs * 1000; }
  // Every one-shot timer fires this much after its deadline.
  std::int64_t LatencyUs = 0;
  // Timer handlers run so far, each one turn of the loop.
  int Turns = 0;
  std::function<void()> OnTurn;

 private:
  class TTimer;
  TFakeClock& FClock;
  std::int64_t FBlockedUntilUs = 0;
};
