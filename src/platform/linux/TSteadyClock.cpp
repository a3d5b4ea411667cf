/*
 * Reads CLOCK_MONOTONIC in whole microseconds, derives the millisecond tick from it, and hands out
 * a new TTimerFd for each timer asked for.
 */
#include "platform/linux/TSteadyClock.h"

#include <ctime>

#include "platform/linux/TTimerFd.h"

// The cast keeps the low 32 bits, so the tick wraps to 0 after about 49.7 days.
std::uint32_t TSteadyClock::GetTickCount() { return static_cast<std::uint32_t>(NowUs() / 1000); }

std::int64_t TSteadyClock::NowUs() {
  timespec Now{};
  clock_gettime(CLOCK_MONOTONIC, &Now);
  return std::int64_t(Now.tv_sec) * 1'000'000 + Now.tv_nsec / 1000;
}

std::unique_ptr<TTimerSource> TSteadyClock::CreateTimer() { return std::make_unique<TTimerFd>(); }
