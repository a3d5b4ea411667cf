#pragma once
#include "platform/TClock.h"

// The production clock: a steady clock for ticks and deadlines, the Qt event
// loop for messages, and timerfd-backed periodic timers.
class TSteadyClock : public TClock {
 public:
  std::uint32_t GetTickCount() override;
  std::int64_t NowUs() override;
  void Sleep(std::uint32_t AMs) override;
  void ProcessMessages() override;
  bool WaitUntil(std::int64_t ADeadlineUs, const std::function<bool()>& AStop) override;
  std::unique_ptr<TTimerSource> CreateTimer() override;
};
