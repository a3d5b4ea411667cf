/*
 * Tracks which modifier keys our injected input holds, one bit per table entry, and folds the bits
 * into a MOD_* mask. KeyChanged, Held and SetOnChanged take FLock themselves; HeldLocked relies on
 * its caller having it.
 */
#include "platform/win32/TWin32OwnModifiers.h"

#include <windows.h>

#include <iterator>
#include <utility>

namespace {

struct TModifierKey {
  TKeyCode Key;
  unsigned Modifier;  // MOD_*
};

// Both of each: a macro may hold either.
constexpr TModifierKey KModifierKeys[] = {
    {29, MOD_CONTROL}, {97, MOD_CONTROL}, {42, MOD_SHIFT}, {54, MOD_SHIFT},
    {56, MOD_ALT},     {100, MOD_ALT},    {125, MOD_WIN},  {126, MOD_WIN},
};
static_assert(std::size(KModifierKeys) <= 8);

}  // namespace

void TWin32OwnModifiers::KeyChanged(TKeyCode AKey, bool ADown) {
  for (std::size_t I = 0; I < std::size(KModifierKeys); ++I) {
    if (KModifierKeys[I].Key != AKey) continue;
    const std::lock_guard<std::mutex> Lock(FLock);
    // Masks are compared, not bits: with key 29 down, pressing 97 still gives MOD_CONTROL, so no
    // callback runs. FLock is not recursive, so a callback that called Held() would deadlock.
    const unsigned Before = HeldLocked();
    FDown[I] = ADown;
    if (HeldLocked() != Before && FOnChanged) FOnChanged();
    return;
  }
}

unsigned TWin32OwnModifiers::Held() const {
  const std::lock_guard<std::mutex> Lock(FLock);
  return HeldLocked();
}

unsigned TWin32OwnModifiers::HeldLocked() const {
  unsigned Held = 0;
  for (std::size_t I = 0; I < std::size(KModifierKeys); ++I)
    if (FDown[I]) Held |= KModifierKeys[I].Modifier;
  return Held;
}

void TWin32OwnModifiers::SetOnChanged(std::function<void()> AOnChanged) {
  const std::lock_guard<std::mutex> Lock(FLock);
  FOnChanged = std::move(AOnChanged);
}
