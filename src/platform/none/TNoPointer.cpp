/*
 * Reports failure every time and leaves the caller's point untouched.
 */
#include "platform/none/TNoPointer.h"

bool TNoPointer::GetCursorPos(TPoint&) { return false; }
