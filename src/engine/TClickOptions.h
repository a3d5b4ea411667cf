#pragma once
#include <cstdint>

#include "platform/TGeometry.h"
#include "platform/TKey.h"
#include "platform/TKeyCode.h"
#include "platform/TMouseButton.h"

enum class TClickTarget : std::uint8_t { ctCursor, ctCoordinates, ctMacro };
enum class TClickKind : std::uint8_t { ckSingle, ckDouble, ckHold };

// What a click session does, as the window's controls say it at one moment.
// The session reads its copy afresh at every tick, so a copy handed over
// while it runs takes effect from the next tick.
struct TClickOptions {
  std::int32_t IntervalMs = 100;  // at least 1
  std::int32_t JitterMs = 0;      // 0: no jitter
  TMouseButton Button = TMouseButton::mbLeft;
  // Pressed instead of Button when it names a key: the modifiers first,
  // then the key, released in reverse.
  TKeyCombination Key;
  // Where Key is on the user's keyboard layout; 0: where a standard
  // keyboard has it.
  TKeyCode KeyPlace = 0;
  TClickKind Kind = TClickKind::ckSingle;
  std::int32_t HoldMs = 80;
  TClickTarget Target = TClickTarget::ctCursor;
  TPoint Coordinates;  // as typed, outside the spin range too
  std::int32_t StartDelaySeconds = 0;
  bool RepeatLimited = false;  // false: until stopped
  std::int32_t RepeatCount = 100;
  // Coordinate clicks land within this many pixels of Coordinates, on the
  // desktop; 0: on the very point.
  std::int32_t SpreadPx = 0;
  TRect Desktop;
  bool operator==(const TClickOptions&) const = default;
};
