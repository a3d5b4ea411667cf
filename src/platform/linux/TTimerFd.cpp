#include "platform/linux/TTimerFd.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>

namespace {

int CreateTimerFd() {
  const int Fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (Fd < 0) throw std::runtime_error(std::string("timerfd_create: ") + std::strerror(errno));
  return Fd;
}

timespec ToTimespec(std::int64_t AUs) {
  timespec Result{};
  Result.tv_sec = static_cast<time_t>(AUs / 1'000'000);
  Result.tv_nsec = static_cast<long>((AUs % 1'000'000) * 1000);
  return Result;
}

// Reads the expiration count; 0 when nothing expired (a stale wake-up).
std::uint64_t ReadExpirations(int AFd) {
  std::uint64_t Count = 0;
  for (;;) {
    const ssize_t Got = ::read(AFd, &Count, sizeof Count);
    if (Got == sizeof Count) return Count;
    if (Got < 0 && errno == EINTR) continue;
    return 0;
  }
}

}  // namespace

TTimerFd::TTimerFd() : FFd(CreateTimerFd()) {
  FNotifier = std::make_unique<QSocketNotifier>(FFd, QSocketNotifier::Read);
  FNotifier->setEnabled(false);
  QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] { Expired(); });
}

TTimerFd::~TTimerFd() {
  FNotifier.reset();
  ::close(FFd);
}

void TTimerFd::Arm(std::int64_t AFirstUs, std::int64_t AIntervalUs) {
  itimerspec Setting{};
  // An all-zero value would disarm: a deadline at or before the clock's
  // origin is simply long past.
  Setting.it_value = ToTimespec(AFirstUs > 0 ? AFirstUs : 1);
  Setting.it_interval = ToTimespec(AIntervalUs);
  // Setting the timer also clears any expirations not yet read.
  timerfd_settime(FFd, TFD_TIMER_ABSTIME, &Setting, nullptr);
  FActive = true;
  FNotifier->setEnabled(true);
}

void TTimerFd::Start(std::uint32_t AIntervalMs) {
  if (AIntervalMs == 0) AIntervalMs = 1;
  timespec Now{};
  clock_gettime(CLOCK_MONOTONIC, &Now);
  const std::int64_t IntervalUs = std::int64_t(AIntervalMs) * 1000;
  const std::int64_t NowUs = std::int64_t(Now.tv_sec) * 1'000'000 + Now.tv_nsec / 1000;
  FOneShot = false;
  Arm(NowUs + IntervalUs, IntervalUs);
}

void TTimerFd::StartAt(std::int64_t ADeadlineUs) {
  // A deadline already past expires the timerfd at once; the tick still
  // comes from the event loop, never from inside this call.
  FOneShot = true;
  Arm(ADeadlineUs, 0);
}

void TTimerFd::Stop() {
  if (!FActive) return;
  FActive = false;
  FNotifier->setEnabled(false);
  const itimerspec Disarmed{};
  timerfd_settime(FFd, 0, &Disarmed, nullptr);
}

void TTimerFd::Expired() {
  // However many periods passed, one tick: a busy thread gets one late
  // tick, then the rhythm goes on from the original start.
  if (ReadExpirations(FFd) == 0 || !FActive) return;
  if (FOneShot) {
    // Done before the call, so the handler may arm the timer again.
    FActive = false;
    FNotifier->setEnabled(false);
  }
  if (OnTimeout) OnTimeout();
}
