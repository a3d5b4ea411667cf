#include "platform/x11/TX11WindowPlacement.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "platform/x11/TX11Connection.h"
#include "platform/x11/TX11ErrorTrap.h"

// X11 last: its macros (None, Bool, Status) break Qt headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

constexpr long NetWmStateRemove = 0;
constexpr long NetWmStateAdd = 1;
constexpr long SourceApplication = 1;

unsigned long NativeWindow(QWidget* AWindow) {
  // Only on Qt's X11 platform is a window id an X window.
  if (!AWindow || QGuiApplication::platformName() != QLatin1String("xcb")) return 0;
  QWidget* Top = AWindow->window();
  Top->winId();  // makes the native window
  // The platform window's id: Qt may re-create the native window (on a
  // change of flags) without the widget's cached id following.
  QWindow* Handle = Top->windowHandle();
  return Handle ? static_cast<unsigned long>(Handle->winId()) : 0;
}

void SendToRoot(Display* ADisplay, Window AWindow, Atom AType, long A0, long A1, long A2, long A3) {
  XEvent Ev{};
  Ev.xclient.type = ClientMessage;
  Ev.xclient.window = AWindow;
  Ev.xclient.message_type = AType;
  Ev.xclient.format = 32;
  Ev.xclient.data.l[0] = A0;
  Ev.xclient.data.l[1] = A1;
  Ev.xclient.data.l[2] = A2;
  Ev.xclient.data.l[3] = A3;
  XSendEvent(ADisplay, DefaultRootWindow(ADisplay), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &Ev);
}

bool IsMapped(Display* ADisplay, Window AWindow) {
  XWindowAttributes Attr{};
  if (!XGetWindowAttributes(ADisplay, AWindow, &Attr)) return false;
  return Attr.map_state != IsUnmapped;
}

// Whether an EWMH window manager runs: _NET_SUPPORTING_WM_CHECK on the root
// names a window that names itself.
bool HasWindowManager(Display* ADisplay) {
  const Atom Check = XInternAtom(ADisplay, "_NET_SUPPORTING_WM_CHECK", False);
  auto Child = [&](Window AOn) -> Window {
    Atom Type = None;
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Data = nullptr;
    Window Result = 0;
    if (XGetWindowProperty(ADisplay, AOn, Check, 0, 1, False, XA_WINDOW, &Type, &Format, &Count,
                           &After, &Data) == Success &&
        Type == XA_WINDOW && Format == 32 && Count == 1 && Data)
      Result = static_cast<Window>(*reinterpret_cast<const unsigned long*>(Data));
    if (Data) XFree(Data);
    return Result;
  };
  const Window Wm = Child(DefaultRootWindow(ADisplay));
  return Wm != 0 && Child(Wm) == Wm;
}

void SetStateProperty(Display* ADisplay, Window AWindow, Atom AState, Atom AAbove, bool AOn) {
  std::vector<Atom> States;
  Atom Type = None;
  int Format = 0;
  unsigned long Count = 0, After = 0;
  unsigned char* Data = nullptr;
  if (XGetWindowProperty(ADisplay, AWindow, AState, 0, 64, False, XA_ATOM, &Type, &Format, &Count,
                         &After, &Data) == Success &&
      Type == XA_ATOM && Format == 32 && Data) {
    const Atom* Atoms = reinterpret_cast<const Atom*>(Data);
    for (unsigned long I = 0; I < Count; ++I)
      if (Atoms[I] != AAbove) States.push_back(Atoms[I]);
  }
  if (Data) XFree(Data);
  if (AOn) States.push_back(AAbove);
  XChangeProperty(ADisplay, AWindow, AState, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(States.data()),
                  static_cast<int>(States.size()));
}

}  // namespace

bool TX11WindowPlacement::SetTopMost(QWidget* AWindow, bool ATopMost) {
  // A window not yet created gets the state when it is.
  if (NativeWindow(AWindow) == 0) return true;
  // Qt sets _NET_WM_STATE from its own window flags whenever it shows the
  // window (and would take ABOVE off again), so its flags must agree. The
  // widget's record is overridden rather than set, which would hide and
  // re-create a visible window.
  QWidget* Top = AWindow->window();
  Qt::WindowFlags Flags = Top->windowFlags();
  Flags.setFlag(Qt::WindowStaysOnTopHint, ATopMost);
  Top->overrideWindowFlags(Flags);
  if (QWindow* Handle = Top->windowHandle()) Handle->setFlags(Flags);
  SetTopMost(NativeWindow(Top), ATopMost);
  return true;
}

void TX11WindowPlacement::BringToFront(QWidget* AWindow) { BringToFront(NativeWindow(AWindow)); }

void TX11WindowPlacement::SetTopMost(unsigned long AWindow, bool ATopMost) {
  if (AWindow == 0 || FConnection.IsLost()) return;
  Display* D = FConnection.Handle();
  // The window may be destroyed under us; that is not worth an error box.
  TX11ErrorTrap Trap(D);
  const Atom State = XInternAtom(D, "_NET_WM_STATE", False);
  const Atom AboveAtom = XInternAtom(D, "_NET_WM_STATE_ABOVE", False);
  if (IsMapped(D, AWindow)) {
    SendToRoot(D, AWindow, State, ATopMost ? NetWmStateAdd : NetWmStateRemove,
               static_cast<long>(AboveAtom), 0, SourceApplication);
    if (ATopMost && !HasWindowManager(D)) XRaiseWindow(D, AWindow);
  } else {
    SetStateProperty(D, AWindow, State, AboveAtom, ATopMost);
  }
  Trap.Sync();
}

void TX11WindowPlacement::BringToFront(unsigned long AWindow) {
  if (AWindow == 0 || FConnection.IsLost()) return;
  Display* D = FConnection.Handle();
  TX11ErrorTrap Trap(D);
  const Atom Active = XInternAtom(D, "_NET_ACTIVE_WINDOW", False);
  SendToRoot(D, AWindow, Active, SourceApplication, CurrentTime, 0, 0);
  XRaiseWindow(D, AWindow);
  if (!HasWindowManager(D) && IsMapped(D, AWindow))
    XSetInputFocus(D, AWindow, RevertToParent, CurrentTime);
  Trap.Sync();
}
