#pragma once
// The three global hotkeys: what each is for, its registration identifier,
// and what the start hotkey does. Window-free: the hotkey editor, the window
// and the intent controller share them.
#include <array>
#include <cstdint>

#include "hotkeys/HotkeyText.h"

// The editable hotkeys, in the order of their rows.
enum THotkeyAction : std::uint8_t { haStart, haStop, haRecord, haCount };
using THotkeySet = std::array<THotkeyData, haCount>;

// What the start hotkey does; the stored values.
enum THotkeyMode : std::uint8_t {
  hmPress,   // starts; the stop hotkey stops
  hmToggle,  // starts, and stops a running session
  hmHold,    // runs only while held
};

// The identifiers the hotkeys are registered under.
inline constexpr int StartHotkeyId = 1001;
inline constexpr int StopHotkeyId = 1002;
inline constexpr int StartMacrosHotkeyId = 1003;
