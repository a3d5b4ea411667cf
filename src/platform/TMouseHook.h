#pragma once
#include <cstdint>
#include <functional>

#include "platform/TGeometry.h"
#include "platform/TMouseButton.h"

enum class TMouseEventKind : std::uint8_t { mkMove, mkPress, mkRelease };

// One pointer event of the whole desktop. TimeMs is when the event happened,
// taken from the event source and put on the TClock::GetTickCount scale, so
// events that are read together keep their own times.
struct TMouseEvent {
  TMouseEventKind Kind = TMouseEventKind::mkMove;
  TMouseButton Button = TMouseButton::mbLeft;  // press and release only
  TPoint Point;                                // desktop pixels
  std::uint32_t TimeMs = 0;
  bool operator==(const TMouseEvent&) const = default;
};

using THookProc = std::function<void(const TMouseEvent& AEvent)>;

// A hook over all desktop pointer input: moves and the presses and releases
// of the left, right and middle buttons (wheels and other buttons are not
// delivered). The callback runs on the user-interface thread. Install returns
// false when the hook cannot be had; Remove stops delivery at once, even from
// inside the callback.
class TMouseHook {
 public:
  virtual ~TMouseHook() = default;
  virtual bool Install(THookProc AProc) = 0;
  virtual void Remove() = 0;
};
