#pragma once
#include "platform/TClock.h"

// The production clock: a steady clock for ticks and deadlines, the Qt event
// loop for messages, and timerfd-backed periodic timers.
class TSteadyClock : public TClock {
 public:
  std::uint32_t GetTickCount() override;
  std::int64_t NowUs() override;
  std::unique_ptr<TTimerSource> CreateTimer() override;
};
