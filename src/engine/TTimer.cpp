#include "engine/TTimer.h"

TTimer::TTimer(TClock& AClock, std::uint32_t AIntervalMs)
    : FSource(AClock.CreateTimer()), FInterval(AIntervalMs) {}
void TTimer::SetInterval(std::uint32_t AIntervalMs) { FInterval = AIntervalMs; }
void TTimer::SetEnabled(bool AEnabled) { FEnabled = AEnabled; }
