#pragma once
#include <cstdint>
#include <functional>

inline constexpr std::uint32_t MOD_ALT = 0x0001;
inline constexpr std::uint32_t MOD_CONTROL = 0x0002;
inline constexpr std::uint32_t MOD_SHIFT = 0x0004;
inline constexpr std::uint32_t MOD_WIN = 0x0008;
inline constexpr std::uint32_t MOD_NOREPEAT = 0x4000;

// RegisterHotKey / UnregisterHotKey / WM_HOTKEY. AModifiers are Windows
// hotkey modifier flags, AVk a Windows virtual-key code. With MOD_NOREPEAT a
// held key fires once per press. OnHotkey runs on the user-interface thread.
class THotkeys {
 public:
  virtual ~THotkeys() = default;
  virtual bool Register(int AId, std::uint32_t AModifiers, std::uint32_t AVk) = 0;
  virtual bool Unregister(int AId) = 0;
  std::function<void(int AId)> OnHotkey;
};
