#pragma once
#include "platform/TPointer.h"

// GetCursorPos where no backend can say (Wayland, libei): not to be had. The compositor tells a
// client where the pointer is only while it is over one of that client's surfaces, and the virtual
// pointer reports nothing back. Always false; callers fall back to the position they last moved to,
// or ask the user to pick one.
class TNoPointer : public TPointer {
 public:
  bool GetCursorPos(TPoint& APoint) override;
};
