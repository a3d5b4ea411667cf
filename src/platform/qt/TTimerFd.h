#pragma once
#include <memory>

#include "platform/TClock.h"

class QSocketNotifier;

// A periodic timer on a timerfd (CLOCK_MONOTONIC, absolute deadlines) read
// from the Qt event loop: tick n is due at start + n * interval, so the
// rhythm never drifts with event-loop latency. Ticks missed while the
// thread was busy come out as one.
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
  void Expired();
  int FFd = -1;
  std::unique_ptr<QSocketNotifier> FNotifier;
  bool FActive = false;
  bool FOneShot = false;
};

// A one-shot timerfd at an absolute CLOCK_MONOTONIC deadline whose notifier
// wakes the event loop; used for precise waits.
class TDeadlineFd {
 public:
  explicit TDeadlineFd(std::int64_t ADeadlineUs);
  ~TDeadlineFd();
  TDeadlineFd(const TDeadlineFd&) = delete;
  TDeadlineFd& operator=(const TDeadlineFd&) = delete;

 private:
  int FFd = -1;
  std::unique_ptr<QSocketNotifier> FNotifier;
};
