#pragma once
#include <cstdint>
#include <functional>
#include <memory>

// An event-loop timer: periodic from Start, or once at an absolute deadline
// from StartAt. Either start replaces what was armed before.
class TTimerSource {
 public:
  virtual ~TTimerSource() = default;
  // Ticks every AIntervalMs from now on.
  virtual void Start(std::uint32_t AIntervalMs) = 0;
  // Fires once when TClock::NowUs reaches ADeadlineUs; a past deadline fires
  // on the next turn of the event loop, never inside this call.
  virtual void StartAt(std::int64_t ADeadlineUs) = 0;
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;
  std::function<void()> OnTimeout;
};

// Time as the program sees it. Nothing here blocks or runs the event loop.
class TClock {
 public:
  virtual ~TClock() = default;
  // GetTickCount: milliseconds, 32 bits, wrapping.
  virtual std::uint32_t GetTickCount() = 0;
  // A monotonic clock in microseconds, for deadlines.
  virtual std::int64_t NowUs() = 0;
  virtual std::unique_ptr<TTimerSource> CreateTimer() = 0;
};
