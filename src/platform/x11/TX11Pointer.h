#pragma once
#include "platform/TPointer.h"

class TX11Connection;

// GetCursorPos on X11: the pointer on the root window, in device pixels
// (Qt's QCursor::pos is in logical pixels once high-DPI scaling is on).
class TX11Pointer : public TPointer {
 public:
  explicit TX11Pointer(TX11Connection& AConnection) : FConnection(AConnection) {}
  bool GetCursorPos(TPoint& APoint) override;

 private:
  TX11Connection& FConnection;
};
