/*
 * Injects pointer input through the XTest extension on a private display connection. The
 * constructor leaves the connection null when the display or the extension is absent; the other
 * methods then do nothing or return false or zero, so IsOpen tells a test whether input can be
 * sent at all.
 */
#include "support/TXMouse.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

struct TXMouse::TImpl {
  Display* Dpy = nullptr;
};

TXMouse::TXMouse(const std::string& ADisplay) : F(std::make_unique<TImpl>()) {
  F->Dpy = XOpenDisplay(ADisplay.c_str());
  if (!F->Dpy) return;
  int Event, Error, Major, Minor;
  if (!XTestQueryExtension(F->Dpy, &Event, &Error, &Major, &Minor)) {
    XCloseDisplay(F->Dpy);
    F->Dpy = nullptr;
  }
}

TXMouse::~TXMouse() {
  if (F->Dpy) XCloseDisplay(F->Dpy);
}

bool TXMouse::IsOpen() const { return F->Dpy != nullptr; }

void TXMouse::MoveTo(int AX, int AY) {
  if (!F->Dpy) return;
  // Screen -1 stands for the screen the pointer is on now.
  XTestFakeMotionEvent(F->Dpy, -1, AX, AY, 0);
  XSync(F->Dpy, False);
}

void TXMouse::Click(int AButton) {
  if (!F->Dpy) return;
  XTestFakeButtonEvent(F->Dpy, static_cast<unsigned>(AButton), True, 0);
  XTestFakeButtonEvent(F->Dpy, static_cast<unsigned>(AButton), False, 0);
  XSync(F->Dpy, False);
}

unsigned TXMouse::ButtonsDown() {
  if (!F->Dpy) return 0;
  Window Root = 0, Child = 0;
  int RootX = 0, RootY = 0, X = 0, Y = 0;
  unsigned Mask = 0;
  XQueryPointer(F->Dpy, DefaultRootWindow(F->Dpy), &Root, &Child, &RootX, &RootY, &X, &Y, &Mask);
  // The mask also carries modifier keys such as Shift, so the button bits are cut out.
  return Mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask);
}
