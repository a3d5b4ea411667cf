#pragma once
#include "platform/TGeometry.h"

// GetCursorPos: the pointer position in device pixels of the virtual desktop.
class TPointer {
 public:
  virtual ~TPointer() = default;
  virtual bool GetCursorPos(TPoint& APoint) = 0;
};
