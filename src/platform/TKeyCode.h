#pragma once
#include <cstdint>

// A key by its place on the keyboard, in the numbering of the Linux input
// layer (KEY_A is 30, KEY_ENTER 28). Wayland and libei speak it as it is,
// X11 adds 8 under the evdev keycodes every current server uses, and a
// Windows set-1 scan code maps to it one to one; so a recording replays the
// same physical keys on every backend, whatever the keyboard layout says
// they mean. 0 is no key.
using TKeyCode = std::uint16_t;

// The wheel's two directions.
enum class TScrollAxis : std::uint8_t { saVertical, saHorizontal };

// One notch of a wheel, in the unit wheel amounts are counted in; finer
// wheels report parts of it. Positive amounts turn up (away from the user)
// and right, negative down and left.
constexpr std::int32_t WheelNotch = 120;
