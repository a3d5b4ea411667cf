#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/TKeyCode.h"

class TWaylandConnection;
class TWaylandKeymap;
struct xkb_state;
struct zwp_virtual_keyboard_v1;

// One virtual keyboard (zwp_virtual_keyboard_v1) on the connection's seat,
// with a keymap of ours. The compositor takes key events as they come but
// leaves the modifier state to us: an xkb state of our own follows every key
// and clients are told of each change (Shift, Control, Alt, Super, the
// locks) right after the key that made it, as a real keyboard's would be.
// Keys still down when it goes are released first. Used from the
// connection's thread.
class TWaylandVirtualKeyboard {
 public:
  // Makes the keyboard and waits until the compositor has taken it into the
  // seat. Check IsReady.
  TWaylandVirtualKeyboard(TWaylandConnection& AConnection, QString& AError);
  ~TWaylandVirtualKeyboard();
  TWaylandVirtualKeyboard(const TWaylandVirtualKeyboard&) = delete;
  TWaylandVirtualKeyboard& operator=(const TWaylandVirtualKeyboard&) = delete;

  bool IsReady() const { return FKeyboard != nullptr; }
  // Whether the keymap handed over is the seat's (the user's layout).
  bool HasTheSeatsKeymap() const;
  // The keymap handed over; only when IsReady.
  const TWaylandKeymap& Keymap() const { return *FKeymap; }

  // A key by its evdev code; ATimeMs is the event's time. Queued, not
  // flushed. A release of a key this keyboard does not hold sends nothing.
  void Press(TKeyCode AKey, std::uint32_t ATimeMs);
  void Release(TKeyCode AKey, std::uint32_t ATimeMs);
  // Releases every key still down, last pressed first.
  void ReleaseAll(std::uint32_t ATimeMs);
  const std::vector<TKeyCode>& KeysDown() const { return FDown; }

 private:
  void Send(TKeyCode AKey, bool APressed, bool AChangesState, std::uint32_t ATimeMs);
  TWaylandConnection& FConnection;
  std::unique_ptr<TWaylandKeymap> FKeymap;
  xkb_state* FState = nullptr;
  zwp_virtual_keyboard_v1* FKeyboard = nullptr;
  std::vector<TKeyCode> FDown;
  // depressed, latched, locked, group, as last sent.
  std::array<std::uint32_t, 4> FModifiers{};
  std::int64_t FCreatedUs = 0;
};
