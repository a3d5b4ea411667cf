#include "platform/x11/TX11OwnModifiers.h"

// The listener is called under the lock, so that it cannot be called once
// SetOnChanged(nullptr) has returned; it must only hand the news on.

void TX11OwnModifiers::SetModifierMap(const std::array<std::uint8_t, 256>& AMap) {
  const std::lock_guard<std::mutex> Lock(FLock);
  const unsigned Before = MaskLocked();
  FMap = AMap;
  if (MaskLocked() != Before && FOnChanged) FOnChanged();
}

void TX11OwnModifiers::KeyChanged(unsigned AKeycode, bool ADown) {
  if (AKeycode > 255) return;
  const std::lock_guard<std::mutex> Lock(FLock);
  if (FDown[AKeycode] == ADown) return;
  FDown[AKeycode] = ADown;
  if (FMap[AKeycode] != 0 && FOnChanged) FOnChanged();
}

unsigned TX11OwnModifiers::Mask() const {
  const std::lock_guard<std::mutex> Lock(FLock);
  return MaskLocked();
}

bool TX11OwnModifiers::HoldsKeys() const {
  const std::lock_guard<std::mutex> Lock(FLock);
  for (const bool Down : FDown)
    if (Down) return true;
  return false;
}

unsigned TX11OwnModifiers::MaskLocked() const {
  unsigned Mask = 0;
  for (std::size_t Code = 0; Code < FDown.size(); ++Code)
    if (FDown[Code]) Mask |= FMap[Code];
  return Mask;
}

void TX11OwnModifiers::SetOnChanged(std::function<void()> AOnChanged) {
  const std::lock_guard<std::mutex> Lock(FLock);
  FOnChanged = std::move(AOnChanged);
}
