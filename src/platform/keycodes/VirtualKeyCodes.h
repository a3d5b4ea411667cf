#pragma once
#include <cstdint>

#include "platform/TKey.h"

// Our keys as Windows virtual-key codes and hotkey modifier bits, both ways:
// settings.ini stores hotkeys in these codes, and the Win32 backend speaks
// them. One table, so the two can never disagree.

// RegisterHotKey's modifier bits, under names of our own: <windows.h>
// defines MOD_* as macros.
enum THotkeyFlag : std::uint32_t {
  hfAlt = 0x0001,
  hfControl = 0x0002,
  hfShift = 0x0004,
  hfWin = 0x0008,
};

// The key of a virtual-key code (only its low 16 bits count); keyNone for a
// code that names no key we know.
TKey KeyFromVk(std::uint32_t AVk);
// The virtual-key code of a key; 0 for keyNone.
std::uint32_t VkFromKey(TKey AKey);

// The Alt, Control, Shift and Win bits; other bits are left out.
TKeyModifiers ModifiersFromHotkeyFlags(std::uint32_t AFlags);
std::uint32_t HotkeyFlagsFromModifiers(TKeyModifiers AModifiers);
