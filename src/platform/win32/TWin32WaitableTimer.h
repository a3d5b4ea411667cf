#pragma once
#include <windows.h>

#include <memory>

#include "platform/TClock.h"

class QWinEventNotifier;

// A waitable timer (high resolution where Windows has it) watched by the Qt
// event loop. Periodic ticks are due at start + n * interval, armed one at a
// time as relative waits from the clock's own now, so event-loop latency does
// not add up; ticks missed while the thread was busy come out as one.
class TWin32WaitableTimer : public TTimerSource {
 public:
  explicit TWin32WaitableTimer(TClock& AClock);
  ~TWin32WaitableTimer() override;
  TWin32WaitableTimer(const TWin32WaitableTimer&) = delete;
  TWin32WaitableTimer& operator=(const TWin32WaitableTimer&) = delete;

  void Start(std::uint32_t AIntervalMs) override;
  void StartAt(std::int64_t ADeadlineUs) override;
  void Stop() override;
  bool IsActive() const override { return FActive; }

 private:
  void Arm(std::int64_t ADeadlineUs);
  void Expired();
  TClock& FClock;
  HANDLE FTimer = nullptr;
  std::unique_ptr<QWinEventNotifier> FNotifier;
  bool FActive = false;
  bool FPeriodic = false;
  std::int64_t FIntervalUs = 0;
  std::int64_t FDeadlineUs = 0;
};
