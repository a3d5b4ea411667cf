#pragma once
#include <QString>
#include <cstdint>

class TKeyNames;

struct THotkeyData {
  std::uint32_t Vk = 0;
  std::uint32_t Modifiers = 0;
  bool operator==(const THotkeyData&) const = default;
};

// The menu-shortcut style display text, e.g. "Shift+Ctrl+S", "Win+Alt+A".
// Keys outside the fixed table are named by AKeyNames.
QString HotkeyToText(std::uint32_t AVk, std::uint32_t AModifiers, TKeyNames& AKeyNames);
