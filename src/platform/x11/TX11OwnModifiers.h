#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>

// The modifiers that our own fake input holds down, for the hotkeys: a
// hotkey is grabbed with its exact modifiers, so while a macro holds Alt the
// server sees the user's Ctrl+Shift+X as Ctrl+Alt+Shift+X and no grab would
// match. The input sinks (on any thread) tell of every key they press and
// release; the hotkeys give the modifier map and hear when the mask changes.
class TX11OwnModifiers {
 public:
  // The X modifier bits of each X keycode.
  void SetModifierMap(const std::array<std::uint8_t, 256>& AMap);
  // A key of ours went down or up.
  void KeyChanged(unsigned AKeycode, bool ADown);
  // The modifier bits of the keys of ours that are down.
  unsigned Mask() const;
  // Whether any key of ours is down, modifier or not.
  bool HoldsKeys() const;
  // Called on the thread that changed the mask, under its lock: it may only
  // pass the news on (post it). Once set to null it is called no more.
  void SetOnChanged(std::function<void()> AOnChanged);

 private:
  unsigned MaskLocked() const;
  mutable std::mutex FLock;
  std::array<std::uint8_t, 256> FMap{};
  std::array<bool, 256> FDown{};
  std::function<void()> FOnChanged;
};
