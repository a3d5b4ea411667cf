#pragma once
#include <functional>

#include "platform/TKey.h"

// System-wide hotkeys. Holding a combination down gives one OnHotkey per
// press, never a stream of repeats. OnHotkey runs on the user-interface
// thread.
class THotkeys {
 public:
  virtual ~THotkeys() = default;
  // False when the combination cannot be had (taken by another program, or
  // no such key here); nothing stays registered under AId then.
  virtual bool Register(int AId, const TKeyCombination& ACombination) = 0;
  // Releases what AId holds; false when it held nothing.
  virtual bool Unregister(int AId) = 0;
  // Whether this service tells when a pressed hotkey's key goes up again;
  // holding a key to click needs it.
  virtual bool ReportsReleases() const { return false; }
  // Whether the middle, back and forward mouse buttons can be registered.
  virtual bool WatchesMouseButtons() const { return false; }
  std::function<void(int AId)> OnHotkey;
  // The key of a press delivered through OnHotkey went up: once per press,
  // never for a repeat.
  std::function<void(int AId)> OnHotkeyReleased;
};
