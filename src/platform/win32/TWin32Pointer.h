/*
 * Reads the pointer's place, reporting failure through the return value.
 */
#pragma once
#include "platform/TPointer.h"

class TWin32Pointer : public TPointer {
 public:
  bool GetCursorPos(TPoint& APoint) override;
};
