#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include "platform/TClock.h"

// A message-loop timer with the semantics the click session relies on:
// setting an interval equal to the current one changes nothing, a different
// interval restarts a running period from that moment, enabling an enabled
// timer changes nothing, and disabling stops it.
class TTimer {
 public:
  TTimer(TClock& AClock, std::uint32_t AIntervalMs);
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;
  std::uint32_t Interval() const { return FInterval; }
  void SetInterval(std::uint32_t AIntervalMs);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AEnabled);
  std::function<void()> OnTimer;

 private:
  void Restart();
  std::unique_ptr<TTimerSource> FSource;
  std::uint32_t FInterval;
  bool FEnabled = false;
};
