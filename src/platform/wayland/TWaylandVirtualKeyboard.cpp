#include "platform/wayland/TWaylandVirtualKeyboard.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/wayland/TWaylandConnection.h"
#include "platform/wayland/TWaylandKeymap.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace {

constexpr int CapabilityTimeoutMs = 3000;
// As for the virtual pointer: sway 1.7 is not to see a device go within a
// few ms of its coming.
constexpr std::int64_t MinLifetimeUs = 100'000;
// XKB keycodes are evdev codes plus 8.
constexpr std::uint32_t XkbOffset = 8;

std::int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TWaylandVirtualKeyboard::TWaylandVirtualKeyboard(TWaylandConnection& AConnection, QString& AError)
    : FConnection(AConnection) {
  if (!FConnection.VirtualKeyboardManager()) {
    AError = QStringLiteral(
                 "the compositor at %1 offers no virtual keyboard "
                 "(zwp_virtual_keyboard_manager_v1)")
                 .arg(FConnection.Name());
    return;
  }
  if (!FConnection.Seat()) {
    AError = QStringLiteral("the compositor at %1 offers no seat").arg(FConnection.Name());
    return;
  }
  // Asked before ours joins, or the seat's keymap might be our own.
  FKeymap = TWaylandKeymap::ForSeat(FConnection, AError);
  if (!FKeymap) return;
  FState = xkb_state_new(FKeymap->Keymap());
  if (!FState) {
    AError = QStringLiteral("cannot follow the virtual keyboard's modifiers");
    return;
  }
  const int File = FKeymap->OpenFile(AError);
  if (File < 0) return;
  zwp_virtual_keyboard_v1* Keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
      FConnection.VirtualKeyboardManager(), FConnection.Seat());
  FCreatedUs = NowUs();
  // libwayland sends a copy of the descriptor.
  zwp_virtual_keyboard_v1_keymap(Keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, File,
                                 static_cast<std::uint32_t>(FKeymap->Text().size()));
  close(File);
  // The seat may have had a keyboard before; then the round trip is what
  // says ours is in (wlroots adds it while handling the request).
  const bool HasKeyboard =
      FConnection.Roundtrip() &&
      FConnection.DispatchUntil(
          [this] { return (FConnection.SeatCapabilities() & WL_SEAT_CAPABILITY_KEYBOARD) != 0; },
          CapabilityTimeoutMs);
  if (!HasKeyboard) {
    AError = FConnection.IsAlive()
                 ? QStringLiteral(
                       "the compositor at %1 did not add the virtual keyboard to its seat "
                       "within %2 ms")
                       .arg(FConnection.Name())
                       .arg(CapabilityTimeoutMs)
                 : QStringLiteral("lost the connection to %1").arg(FConnection.Name());
    zwp_virtual_keyboard_v1_destroy(Keyboard);
    FConnection.Flush();
    return;
  }
  FKeyboard = Keyboard;
}

TWaylandVirtualKeyboard::~TWaylandVirtualKeyboard() {
  if (FKeyboard) {
    if (FConnection.IsAlive()) {
      ReleaseAll(static_cast<std::uint32_t>(NowUs() / 1000));
      const std::int64_t Age = NowUs() - FCreatedUs;
      if (Age < MinLifetimeUs)
        std::this_thread::sleep_for(std::chrono::microseconds(MinLifetimeUs - Age));
    }
    zwp_virtual_keyboard_v1_destroy(FKeyboard);
    FConnection.Flush();
  }
  if (FState) xkb_state_unref(FState);
}

bool TWaylandVirtualKeyboard::HasTheSeatsKeymap() const { return FKeymap && FKeymap->IsTheSeats(); }

void TWaylandVirtualKeyboard::Press(TKeyCode AKey, std::uint32_t ATimeMs) {
  if (!FKeyboard || AKey == 0) return;
  // Pressed again while down, it goes out as asked, as a repeat would; the
  // state must not count it twice, or its one release would leave a
  // modifier held.
  const bool WasDown = std::find(FDown.begin(), FDown.end(), AKey) != FDown.end();
  if (!WasDown) FDown.push_back(AKey);
  Send(AKey, true, !WasDown, ATimeMs);
}

void TWaylandVirtualKeyboard::Release(TKeyCode AKey, std::uint32_t ATimeMs) {
  if (!FKeyboard || AKey == 0) return;
  // Ours are the only keys this device can release (the compositor drops
  // the rest).
  const auto Down = std::find(FDown.begin(), FDown.end(), AKey);
  if (Down == FDown.end()) return;
  FDown.erase(Down);
  Send(AKey, false, true, ATimeMs);
}

void TWaylandVirtualKeyboard::ReleaseAll(std::uint32_t ATimeMs) {
  while (!FDown.empty()) Release(FDown.back(), ATimeMs);
}

void TWaylandVirtualKeyboard::Send(TKeyCode AKey, bool APressed, bool AChangesState,
                                   std::uint32_t ATimeMs) {
  zwp_virtual_keyboard_v1_key(
      FKeyboard, ATimeMs, AKey,
      APressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
  if (!AChangesState) return;
  xkb_state_update_key(FState, AKey + XkbOffset, APressed ? XKB_KEY_DOWN : XKB_KEY_UP);
  const std::array<std::uint32_t, 4> Now = {
      xkb_state_serialize_mods(FState, XKB_STATE_MODS_DEPRESSED),
      xkb_state_serialize_mods(FState, XKB_STATE_MODS_LATCHED),
      xkb_state_serialize_mods(FState, XKB_STATE_MODS_LOCKED),
      xkb_state_serialize_layout(FState, XKB_STATE_LAYOUT_EFFECTIVE)};
  if (Now == FModifiers) return;
  FModifiers = Now;
  zwp_virtual_keyboard_v1_modifiers(FKeyboard, Now[0], Now[1], Now[2], Now[3]);
}
