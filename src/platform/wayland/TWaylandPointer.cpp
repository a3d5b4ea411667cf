/*
 * Always returns false and leaves the caller's point as it was.
 */
#include "platform/wayland/TWaylandPointer.h"

bool TWaylandPointer::GetCursorPos(TPoint&) { return false; }
