#pragma once
#include "platform/THotkeyStatus.h"
#include "platform/THotkeys.h"

// Hotkeys where no backend can grab keys (a Wayland session without
// XWayland or the portal): no protocol lets a client
// grab keys for the whole desktop, so every registration fails and the
// status says so; the desktop's own shortcuts reach the program through its
// remote control instead.
class TNoHotkeys : public THotkeys, public THotkeyStatus {
 public:
  bool Register(int AId, const TKeyCombination& ACombination) override;
  bool Unregister(int AId) override;
  TState HotkeyState() const override { return hsUnavailable; }
  QString AssignedTrigger(int AId) const override;
};
