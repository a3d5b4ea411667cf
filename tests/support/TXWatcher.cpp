/*
 * Covers the root with an input window and turns the X events it gets into time-stamped records.
 * The constructor creates and maps the window and waits up to five seconds for its MapNotify;
 * IsReady gives the outcome. Pump is the one place that appends to FEvents, and it runs on the
 * caller's thread: WaitForEvents and PumpFor alternate it with a poll on the connection's socket,
 * and between such calls events just queue up.
 */
#include "support/TXWatcher.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>

struct TXWatcher::TImpl {
  Display* Dpy = nullptr;
  Window Win = 0;
  bool Mapped = false;
  // XSelectInput replaces this client's whole event mask for the window, so the mask set at
  // creation is repeated here beside the key bits.
  void SelectKeys() {
    XSelectInput(Dpy, Win,
                 ButtonPressMask | ButtonReleaseMask | PointerMotionMask | StructureNotifyMask |
                     KeyPressMask | KeyReleaseMask);
  }
};

std::int64_t TXWatcher::NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TXWatcher::TXWatcher(const std::string& ADisplay) : F(std::make_unique<TImpl>()) {
  F->Dpy = XOpenDisplay(ADisplay.c_str());
  if (!F->Dpy) return;
  const int Screen = DefaultScreen(F->Dpy);
  const Window Root = RootWindow(F->Dpy, Screen);
  XWindowAttributes RootAttr;
  XGetWindowAttributes(F->Dpy, Root, &RootAttr);

  XSetWindowAttributes Attr{};
  // Override-redirect keeps the map request from being diverted to a window manager, which could
  // delay it or move the window.
  Attr.override_redirect = True;
  Attr.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | StructureNotifyMask;
  // An InputOnly window shows nothing on screen, and X demands a border width and depth of 0 for
  // it.
  F->Win = XCreateWindow(F->Dpy, Root, 0, 0, RootAttr.width, RootAttr.height, 0, 0, InputOnly,
                         CopyFromParent, CWOverrideRedirect | CWEventMask, &Attr);
  XMapRaised(F->Dpy, F->Win);
  // Injection must not start before the window can receive it.
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!F->Mapped && std::chrono::steady_clock::now() < Deadline) {
    XEvent Ev;
    // Takes only the MapNotify out of the queue; pointer events that come early stay there for
    // Pump.
    if (XCheckTypedWindowEvent(F->Dpy, F->Win, MapNotify, &Ev)) {
      F->Mapped = true;
      break;
    }
    pollfd Fd{ConnectionNumber(F->Dpy), POLLIN, 0};
    XFlush(F->Dpy);
    poll(&Fd, 1, 20);
  }
  XSync(F->Dpy, False);
}

TXWatcher::~TXWatcher() {
  if (F->Dpy) XCloseDisplay(F->Dpy);
}

bool TXWatcher::IsReady() const { return F->Dpy && F->Mapped; }

void TXWatcher::WatchKeys() {
  if (!F->Dpy) return;
  F->SelectKeys();
  // A window focused earlier (by another test, say) would take the keys.
  XSetInputFocus(F->Dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(F->Dpy, False);
}

void TXWatcher::TakeFocus() {
  if (!F->Dpy) return;
  F->SelectKeys();
  // X accepts the focus only on a viewable window and answers BadMatch otherwise, so IsReady
  // should hold before this call.
  XSetInputFocus(F->Dpy, F->Win, RevertToPointerRoot, CurrentTime);
  XSync(F->Dpy, False);
}

void TXWatcher::Pump() {
  if (!F->Dpy) return;
  // XPending reads what the socket holds without blocking.
  while (XPending(F->Dpy) > 0) {
    XEvent Ev;
    XNextEvent(F->Dpy, &Ev);
    // Stamped when the event is read, so ReceivedUs includes the time it sat queued since the
    // previous Pump.
    const std::int64_t Now = NowUs();
    TXPointerEvent Rec;
    Rec.ReceivedUs = Now;
    switch (Ev.type) {
      case ButtonPress:
      case ButtonRelease:
        Rec.Kind = Ev.type == ButtonPress ? TXEventKind::xekPress : TXEventKind::xekRelease;
        Rec.Button = static_cast<int>(Ev.xbutton.button);
        Rec.RootX = Ev.xbutton.x_root;
        Rec.RootY = Ev.xbutton.y_root;
        Rec.ServerTime = Ev.xbutton.time;
        FEvents.push_back(Rec);
        break;
      case KeyPress:
      case KeyRelease:
        Rec.Kind = Ev.type == KeyPress ? TXEventKind::xekKeyPress : TXEventKind::xekKeyRelease;
        Rec.Keycode = static_cast<int>(Ev.xkey.keycode);
        Rec.RootX = Ev.xkey.x_root;
        Rec.RootY = Ev.xkey.y_root;
        Rec.ServerTime = Ev.xkey.time;
        FEvents.push_back(Rec);
        break;
      case MotionNotify:
        Rec.Kind = TXEventKind::xekMotion;
        Rec.RootX = Ev.xmotion.x_root;
        Rec.RootY = Ev.xmotion.y_root;
        Rec.ServerTime = Ev.xmotion.time;
        FEvents.push_back(Rec);
        break;
      default:
        break;
    }
  }
}

bool TXWatcher::WaitForEvents(std::size_t ACount, int ATimeoutMs) {
  if (!F->Dpy) return false;
  // Widened to 64 bits before the multiplication, as the microseconds would overflow a 32-bit int
  // after about 2147 seconds.
  const std::int64_t Deadline = NowUs() + std::int64_t{ATimeoutMs} * 1000;
  for (;;) {
    Pump();
    if (FEvents.size() >= ACount) return true;
    const std::int64_t Left = Deadline - NowUs();
    if (Left <= 0) return false;
    pollfd Fd{ConnectionNumber(F->Dpy), POLLIN, 0};
    // Left is in microseconds and poll takes milliseconds: with 400 left, the division gives 0 and
    // the added 1 makes poll sleep instead of spinning until the deadline.
    poll(&Fd, 1, static_cast<int>(Left / 1000) + 1);
  }
}

void TXWatcher::PumpFor(int ADurationMs) {
  if (!F->Dpy) return;
  const std::int64_t Deadline = NowUs() + std::int64_t{ADurationMs} * 1000;
  for (;;) {
    Pump();
    const std::int64_t Left = Deadline - NowUs();
    if (Left <= 0) return;
    pollfd Fd{ConnectionNumber(F->Dpy), POLLIN, 0};
    poll(&Fd, 1, static_cast<int>(Left / 1000) + 1);
  }
}

std::size_t TXWatcher::Count(TXEventKind AKind, int AButton) const {
  std::size_t N = 0;
  for (const TXPointerEvent& Ev : FEvents)
    if (Ev.Kind == AKind && (AButton < 0 || Ev.Button == AButton)) ++N;
  return N;
}
