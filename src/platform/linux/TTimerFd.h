#pragma once
#include <memory>

#include "platform/TClock.h"

class QSocketNotifier;

// A timer on a timerfd (CLOCK_MONOTONIC, absolute deadlines) read from the
// Qt event loop. Periodic: tick n is due at start + n * interval, so the
// rhythm never drifts with event-loop latency, and ticks missed while the
// thread was busy come out as one. One-shot: due at the deadline given, to
// the microsecond, which QTimer's millisecond rounding cannot do.
class TTimerFd : public TTimerSource {
 public:
  TTimerFd();
  ~TTimerFd() override;
  TTimerFd(const TTimerFd&) = delete;
  TTimerFd& operator=(const TTimerFd&) = delete;
  void Start(std::uint32_t AIntervalMs) override;
  void StartAt(std::int64_t ADeadlineUs) override;
  void Stop() override;
  bool IsActive() const override { return FActive; }

 private:
  void Arm(std::int64_t AFirstUs, std::int64_t AIntervalUs);
  void Expired();
  int FFd = -1;
  std::unique_ptr<QSocketNotifier> FNotifier;
  bool FActive = false;
  bool FOneShot = false;
};
