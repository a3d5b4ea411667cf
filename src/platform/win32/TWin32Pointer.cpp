#include "platform/win32/TWin32Pointer.h"

#include <windows.h>

bool TWin32Pointer::GetCursorPos(TPoint& APoint) {
  POINT Pos{};
  // Fails on a desktop the process cannot read (the secure desktop).
  if (!::GetCursorPos(&Pos)) return false;
  APoint = {Pos.x, Pos.y};
  return true;
}
