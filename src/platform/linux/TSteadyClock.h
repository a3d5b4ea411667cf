#pragma once
#include "platform/TClock.h"

// The production clock: CLOCK_MONOTONIC for ticks and deadlines, and
// timerfd-backed timers read from the Qt event loop.
class TSteadyClock : public TClock {
 public:
  std::uint32_t GetTickCount() override;
  std::int64_t NowUs() override;
  std::unique_ptr<TTimerSource> CreateTimer() override;
};
