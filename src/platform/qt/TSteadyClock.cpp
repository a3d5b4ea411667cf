#include "platform/qt/TSteadyClock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <cerrno>
#include <ctime>

#include "platform/qt/TTimerFd.h"

std::uint32_t TSteadyClock::GetTickCount() { return static_cast<std::uint32_t>(NowUs() / 1000); }

std::int64_t TSteadyClock::NowUs() {
  timespec Now{};
  clock_gettime(CLOCK_MONOTONIC, &Now);
  return std::int64_t(Now.tv_sec) * 1'000'000 + Now.tv_nsec / 1000;
}

void TSteadyClock::Sleep(std::uint32_t AMs) {
  if (AMs == 0) return;
  timespec Now{};
  clock_gettime(CLOCK_MONOTONIC, &Now);
  std::int64_t DeadlineNs =
      std::int64_t(Now.tv_sec) * 1'000'000'000 + Now.tv_nsec + std::int64_t(AMs) * 1'000'000;
  timespec Deadline{};
  Deadline.tv_sec = static_cast<time_t>(DeadlineNs / 1'000'000'000);
  Deadline.tv_nsec = static_cast<long>(DeadlineNs % 1'000'000'000);
  // An absolute deadline, so a signal that interrupts the sleep cannot
  // lengthen it.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &Deadline, nullptr) == EINTR) {
  }
}

void TSteadyClock::ProcessMessages() { QCoreApplication::processEvents(); }

bool TSteadyClock::WaitUntil(std::int64_t ADeadlineUs, const std::function<bool()>& AStop) {
  QCoreApplication::processEvents();
  if (AStop && AStop()) return true;
  if (NowUs() >= ADeadlineUs) return false;
  // The deadline's own descriptor wakes the blocking event wait exactly when
  // it is due; in between, every event that arrives is handled.
  TDeadlineFd Deadline(ADeadlineUs);
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (AStop && AStop()) return true;
    if (NowUs() >= ADeadlineUs) return false;
  }
}

std::unique_ptr<TTimerSource> TSteadyClock::CreateTimer() { return std::make_unique<TTimerFd>(); }
