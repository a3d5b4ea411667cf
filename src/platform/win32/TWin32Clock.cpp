/*
 * Reads the tick count and the performance counter, the latter turned into microseconds, and makes
 * timers that are given this clock.
 */
#include "platform/win32/TWin32Clock.h"

#include <windows.h>

#include "platform/win32/TWin32WaitableTimer.h"

TWin32Clock::TWin32Clock() {
  LARGE_INTEGER Frequency{};
  ::QueryPerformanceFrequency(&Frequency);
  // NowUs divides by it, so it must not be zero.
  FFrequency = Frequency.QuadPart > 0 ? Frequency.QuadPart : 1;
}

std::uint32_t TWin32Clock::GetTickCount() { return ::GetTickCount(); }

std::int64_t TWin32Clock::NowUs() {
  LARGE_INTEGER Counter{};
  ::QueryPerformanceCounter(&Counter);
  // Split so that the multiplication cannot overflow after years of uptime.
  const std::int64_t Seconds = Counter.QuadPart / FFrequency;
  const std::int64_t Rest = Counter.QuadPart % FFrequency;
  // At 10,000,000 counts a second, 25,000,000 counts give 2,000,000 + 500,000.
  return Seconds * 1'000'000 + Rest * 1'000'000 / FFrequency;
}

std::unique_ptr<TTimerSource> TWin32Clock::CreateTimer() {
  return std::make_unique<TWin32WaitableTimer>(*this);
}
