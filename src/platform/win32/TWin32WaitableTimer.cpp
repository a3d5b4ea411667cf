#include "platform/win32/TWin32WaitableTimer.h"

#include <QObject>
#include <QWinEventNotifier>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

TWin32WaitableTimer::TWin32WaitableTimer(TClock& AClock) : FClock(AClock) {
  // High resolution (Windows 10 1803 on) wakes within a fraction of a
  // millisecond; older systems refuse the flag and get a plain timer.
  FTimer = ::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                    TIMER_ALL_ACCESS);
  if (!FTimer) FTimer = ::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  FNotifier = std::make_unique<QWinEventNotifier>(FTimer);
  FNotifier->setEnabled(false);
  QObject::connect(FNotifier.get(), &QWinEventNotifier::activated, [this] { Expired(); });
}

TWin32WaitableTimer::~TWin32WaitableTimer() {
  FNotifier.reset();
  if (FTimer) {
    ::CancelWaitableTimer(FTimer);
    ::CloseHandle(FTimer);
  }
}

void TWin32WaitableTimer::Start(std::uint32_t AIntervalMs) {
  FPeriodic = true;
  FIntervalUs = std::int64_t(AIntervalMs == 0 ? 1 : AIntervalMs) * 1000;
  Arm(FClock.NowUs() + FIntervalUs);
}

void TWin32WaitableTimer::StartAt(std::int64_t ADeadlineUs) {
  FPeriodic = false;
  Arm(ADeadlineUs);
}

void TWin32WaitableTimer::Stop() {
  FActive = false;
  FNotifier->setEnabled(false);
  if (FTimer) ::CancelWaitableTimer(FTimer);
}

void TWin32WaitableTimer::Arm(std::int64_t ADeadlineUs) {
  FDeadlineUs = ADeadlineUs;
  FActive = true;
  // Relative due times (negative, in 100 ns) follow the monotonic clock;
  // absolute ones would follow the wall clock and its adjustments.
  const std::int64_t WaitUs = ADeadlineUs - FClock.NowUs();
  LARGE_INTEGER Due{};
  Due.QuadPart = -(WaitUs > 0 ? WaitUs * 10 : 1);
  ::SetWaitableTimer(FTimer, &Due, 0, nullptr, nullptr, FALSE);
  FNotifier->setEnabled(true);
}

void TWin32WaitableTimer::Expired() {
  if (!FActive) return;
  const std::int64_t Now = FClock.NowUs();
  // A timer can wake a little early; wait out the rest.
  if (Now < FDeadlineUs) {
    Arm(FDeadlineUs);
    return;
  }
  if (FPeriodic) {
    const std::int64_t Missed = (Now - FDeadlineUs) / FIntervalUs;
    Arm(FDeadlineUs + (Missed + 1) * FIntervalUs);
  } else {
    FActive = false;
    FNotifier->setEnabled(false);
  }
  // Last: the handler may stop, restart or delete this timer.
  if (OnTimeout) OnTimeout();
}
