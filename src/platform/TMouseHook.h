#pragma once
#include <cstdint>
#include <functional>

#include "platform/TGeometry.h"
#include "platform/TKeyCode.h"
#include "platform/TMouseButton.h"

enum class TMouseEventKind : std::uint8_t {
  mkMove, mkPress, mkRelease,
  mkWheel,             // Axis and Amount
  mkKeyDown, mkKeyUp,  // Key; only while keys are wanted
};

// One pointer event of the whole desktop. TimeMs is when the event happened,
// taken from the event source and put on the TClock::GetTickCount scale, so
// events that are read together keep their own times.
struct TMouseEvent {
  TMouseEventKind Kind = TMouseEventKind::mkMove;
  TMouseButton Button = TMouseButton::mbLeft;  // press and release only
  TPoint Point;                                // desktop pixels
  std::uint32_t TimeMs = 0;
  TKeyCode Key = 0;                            // key down and up only
  TScrollAxis Axis = TScrollAxis::saVertical;  // wheel only
  std::int32_t Amount = 0;                     // wheel only, 1/120 notches
  bool operator==(const TMouseEvent&) const = default;
};

using THookProc = std::function<void(const TMouseEvent& AEvent)>;

// A hook over all desktop pointer input: moves, the presses and releases
// of the left, right and middle buttons, and the wheels (other buttons are
// not delivered); and the keyboard's presses and releases when they are
// wanted, each key's auto-repeat as it comes (the recorder folds it). The callback runs on the user-interface thread. Install returns
// false when the hook cannot be had; Remove stops delivery at once, even from
// inside the callback.
class TMouseHook {
 public:
  virtual ~TMouseHook() = default;
  virtual bool Install(THookProc AProc) = 0;
  virtual void Remove() = 0;
  // Whether key events are delivered from the next Install on; off when
  // made. A hook that cannot see the keyboard ignores it.
  virtual void SetKeysWanted(bool AWanted) { (void)AWanted; }
};
