#pragma once
#include <cstdint>
#include <functional>
#include <memory>

// A periodic event-loop timer. Start always begins a new period from now.
class TTimerSource {
 public:
  virtual ~TTimerSource() = default;
  virtual void Start(std::uint32_t AIntervalMs) = 0;
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;
  std::function<void()> OnTimeout;
};

// Time, waits and the message loop as the program sees them.
class TClock {
 public:
  virtual ~TClock() = default;
  // GetTickCount: milliseconds, 32 bits, wrapping.
  virtual std::uint32_t GetTickCount() = 0;
  // A monotonic clock in microseconds, for deadlines.
  virtual std::int64_t NowUs() = 0;
  // Sleep: blocks the user-interface thread; no message is handled.
  virtual void Sleep(std::uint32_t AMs) = 0;
  // ProcessMessages: handles every pending event and returns.
  virtual void ProcessMessages() = 0;
  // Handles events until ADeadlineUs has passed or AStop answers true.
  // Returns true when it returned because of AStop.
  virtual bool WaitUntil(std::int64_t ADeadlineUs, const std::function<bool()>& AStop) = 0;
  virtual std::unique_ptr<TTimerSource> CreateTimer() = 0;
};
