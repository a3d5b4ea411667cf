#include "platform/x11/TX11Pointer.h"

#include "platform/x11/TX11Connection.h"

// X11 last: its macros (None, Bool, Status) break Qt headers.
#include <X11/Xlib.h>

bool TX11Pointer::GetCursorPos(TPoint& APoint) {
  if (FConnection.IsLost()) return false;
  Display* Dpy = FConnection.Handle();
  Window RootReturn = 0, Child;
  int RootX = 0, RootY = 0, WinX, WinY;
  unsigned Mask;
  // False means the pointer is on another X screen; its root position still holds.
  XQueryPointer(Dpy, DefaultRootWindow(Dpy), &RootReturn, &Child, &RootX, &RootY, &WinX, &WinY,
                &Mask);
  if (RootReturn == 0 || FConnection.IsLost()) return false;
  APoint = TPoint{RootX, RootY};
  return true;
}
