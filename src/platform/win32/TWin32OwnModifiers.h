#pragma once
#include <bitset>
#include <functional>
#include <mutex>

#include "platform/TKeyCode.h"

// The modifiers that our own injected input holds down, for the hotkeys:
// RegisterHotKey matches modifiers exactly, so while a macro holds Alt
// Windows takes the user's Ctrl+Shift+X for Ctrl+Alt+Shift+X and no hotkey
// of ours fires. The sink (on any thread) tells of every key it presses and
// releases; the hotkeys hear when the modifiers held change.
class TWin32OwnModifiers {
 public:
  // A key of ours went down or up.
  void KeyChanged(TKeyCode AKey, bool ADown);
  // MOD_ALT, MOD_CONTROL, MOD_SHIFT and MOD_WIN of our keys that are down.
  unsigned Held() const;
  // Called on the thread that changed them, under the lock: it may only
  // pass the news on (post it). Once set to null it is called no more.
  void SetOnChanged(std::function<void()> AOnChanged);

 private:
  unsigned HeldLocked() const;
  mutable std::mutex FLock;
  std::bitset<8> FDown;  // by place in the table of modifier keys
  std::function<void()> FOnChanged;
};
