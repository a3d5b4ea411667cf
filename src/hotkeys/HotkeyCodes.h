#pragma once
#include <cstdint>

#include "platform/TKey.h"

// settings.ini keeps a hotkey as a Windows virtual-key code and Windows
// hotkey modifier bits; these turn them into the platform's own terms.

// The key of a virtual-key code (only its low 16 bits count); keyNone for a
// code that names no key we know.
TKey KeyFromVk(std::uint32_t AVk);

// MOD_ALT, MOD_CONTROL, MOD_SHIFT and MOD_WIN; other bits are left out.
TKeyModifiers ModifiersFromHotkeyFlags(std::uint32_t AModifiers);

inline constexpr std::uint32_t MOD_ALT = 0x0001;
inline constexpr std::uint32_t MOD_CONTROL = 0x0002;
inline constexpr std::uint32_t MOD_SHIFT = 0x0004;
inline constexpr std::uint32_t MOD_WIN = 0x0008;
