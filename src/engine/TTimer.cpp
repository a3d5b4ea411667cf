#include "engine/TTimer.h"

TTimer::TTimer(TClock& AClock, std::uint32_t AIntervalMs)
    : FSource(AClock.CreateTimer()), FInterval(AIntervalMs) {
  FSource->OnTimeout = [this] {
    if (OnTimer) OnTimer();
  };
}

TTimer::~TTimer() = default;

// An interval of 0 keeps an enabled timer silent, as a message-loop timer
// with no interval never fires.
void TTimer::Restart() {
  if (FEnabled && FInterval > 0)
    FSource->Start(FInterval);
  else
    FSource->Stop();
}

void TTimer::SetInterval(std::uint32_t AIntervalMs) {
  // An equal interval must not restart the period: the click timer is
  // re-armed on every tick and keeps its rhythm that way.
  if (AIntervalMs == FInterval) return;
  FInterval = AIntervalMs;
  Restart();
}

void TTimer::SetEnabled(bool AEnabled) {
  if (AEnabled == FEnabled) return;
  FEnabled = AEnabled;
  Restart();
}
