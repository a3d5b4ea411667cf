#include "platform/x11/TX11InputSink.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/x11/TX11Connection.h"
#include "platform/x11/TX11Monitors.h"
#include "platform/x11/TX11OwnModifiers.h"

// X11 last: its macros (None, Bool, Status) break Qt headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

// A round trip after this many calls (every 64 calls cost a quarter of the
// click rate on Xvfb), so the server never falls far behind.
constexpr int SyncEveryCalls = 1024;
// Errors and root size changes are taken in this often without one: a
// round trip is one more sleep and wake-up, which at slow rates cost more
// than the clicks.
constexpr std::int64_t ReadEveryUs = 250000;

std::int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

unsigned XButtonOf(TMouseButton AButton) {
  switch (AButton) {
    case TMouseButton::mbLeft:
      return Button1;
    case TMouseButton::mbRight:
      return Button3;
    case TMouseButton::mbMiddle:
      return Button2;
  }
  return 0;
}

// The evdev keycodes of XKB: the X keycode is the evdev number plus 8, in
// the 8-255 that X keycodes can be.
constexpr unsigned EvdevKeycodeOffset = 8;
constexpr unsigned MaxX11Keycode = 255;

// The wheel's buttons by direction: up, down, left, right.
constexpr unsigned WheelButtons[4] = {Button4, Button5, 6, 7};
// The most notches one call turns. No wheel turns so far in one event; an
// amount beyond (only an edited file holds one) would keep the runner, and
// a Stop waiting for it, busy for seconds.
constexpr std::int64_t MaxNotchesPerCall = 1000;

}  // namespace

TX11InputSink::TX11InputSink(const QString& ADisplayName, QString& AError, TX11OwnModifiers* AOwn)
    : FOwn(AOwn) {
  FConnection = TX11Connection::Open(ADisplayName, AError);
  if (!FConnection) return;
  Display* Dpy = FConnection->Handle();
  int EventBase, ErrorBase, Major, Minor;
  if (!XTestQueryExtension(Dpy, &EventBase, &ErrorBase, &Major, &Minor)) {
    AError = QStringLiteral("The X server has no XTEST extension, so mouse input cannot be sent.");
    FConnection.reset();
    return;
  }
  // Our own fake input must not be held up by another client's server grab.
  XTestGrabControl(Dpy, True);
  // Root size changes (RandR) come as ConfigureNotify on the root.
  XSelectInput(Dpy, DefaultRootWindow(Dpy), StructureNotifyMask);
  FRoot = X11RootRect(Dpy);
  XSync(Dpy, False);
  FLastSyncUs = NowUs();
}

TX11InputSink::~TX11InputSink() {
  if (IsUsable()) XSync(FConnection->Handle(), False);
}

bool TX11InputSink::IsUsable() const { return FConnection && !FConnection->IsLost(); }

void TX11InputSink::TakeInEvents(int AMode) {
  Display* Dpy = FConnection->Handle();
  while (!FConnection->IsLost() && XEventsQueued(Dpy, AMode) > 0) {
    XEvent Ev;
    XNextEvent(Dpy, &Ev);
    if (Ev.type == ConfigureNotify && Ev.xconfigure.window == DefaultRootWindow(Dpy))
      FRoot = TRect{0, 0, Ev.xconfigure.width, Ev.xconfigure.height};
  }
}

void TX11InputSink::Sync() {
  if (!IsUsable()) return;
  XSync(FConnection->Handle(), False);
  FSinceSync = 0;
  FLastSyncUs = NowUs();
  // Only what the round trip has read: no system call here.
  TakeInEvents(QueuedAlready);
}

void TX11InputSink::WarmUp(bool AKeys) {
  (void)AKeys;  // keys take the same way
  // The first input of a session otherwise pays for the way to the server
  // being cold on this thread.
  Sync();
}

void TX11InputSink::Flushed() {
  // The flush found the server gone: nothing more goes out.
  if (FConnection->IsLost()) return;
  if (FSinceSync >= SyncEveryCalls) {
    Sync();
  } else if (const std::int64_t Now = NowUs(); Now - FLastSyncUs >= ReadEveryUs) {
    // Reads what has come (errors go to the handler then), without waiting.
    FLastSyncUs = Now;
    TakeInEvents(QueuedAfterReading);
  }
}

void TX11InputSink::Sent() {
  ++FSinceSync;
  if (FBatchDepth > 0 || FConnection->IsLost()) return;
  XFlush(FConnection->Handle());
  Flushed();
}

void TX11InputSink::EndBatch() {
  if (FBatchDepth == 0 || --FBatchDepth > 0 || !IsUsable()) return;
  // Each flush costs a write and, in Xlib, two reads that find nothing.
  XFlush(FConnection->Handle());
  Flushed();
}

void TX11InputSink::MoveTo(TPoint APoint) {
  if (!IsUsable() || FRoot.Width() <= 0 || FRoot.Height() <= 0) return;
  // The server clamps too, but the request carries 16-bit coordinates: a
  // point far off the desktop would wrap round onto some pixel inside it.
  const int X = std::clamp(APoint.X, FRoot.Left, FRoot.Right - 1);
  const int Y = std::clamp(APoint.Y, FRoot.Top, FRoot.Bottom - 1);
  XTestFakeMotionEvent(FConnection->Handle(), -1, X, Y, CurrentTime);
  Sent();
}

void TX11InputSink::SendButton(TMouseButton AButton, bool APress) {
  if (!IsUsable()) return;
  const unsigned Button = XButtonOf(AButton);
  if (Button == 0) return;
  XTestFakeButtonEvent(FConnection->Handle(), Button, APress ? True : False, CurrentTime);
  Sent();
}

void TX11InputSink::Press(TMouseButton AButton) { SendButton(AButton, true); }

void TX11InputSink::Release(TMouseButton AButton) { SendButton(AButton, false); }

void TX11InputSink::SendKey(TKeyCode AKey, bool APress) {
  if (!IsUsable() || AKey == 0) return;
  const unsigned Keycode = AKey + EvdevKeycodeOffset;
  if (Keycode > MaxX11Keycode) return;
  XTestFakeKeyEvent(FConnection->Handle(), Keycode, APress ? True : False, CurrentTime);
  Sent();
  if (FOwn) FOwn->KeyChanged(Keycode, APress);
}

void TX11InputSink::PressKey(TKeyCode AKey) { SendKey(AKey, true); }

void TX11InputSink::ReleaseKey(TKeyCode AKey) { SendKey(AKey, false); }

void TX11InputSink::Scroll(TScrollAxis AAxis, std::int32_t AAmount) {
  if (!IsUsable() || AAmount == 0) return;
  const bool Vertical = AAxis == TScrollAxis::saVertical;
  // Up and right are the positive amounts.
  const int Direction = Vertical ? (AAmount > 0 ? 0 : 1) : (AAmount < 0 ? 2 : 3);
  // Widened: the most negative amount has no positive counterpart.
  const std::int64_t Total = FWheelRest[Direction] + std::abs(std::int64_t{AAmount});
  const std::int64_t Notches = std::min(Total / WheelNotch, MaxNotchesPerCall);
  FWheelRest[Direction] = static_cast<std::int32_t>(Total % WheelNotch);
  if (Notches == 0) return;
  Display* Dpy = FConnection->Handle();
  BeginBatch();
  for (std::int64_t I = 0; I < Notches && !FConnection->IsLost(); ++I) {
    XTestFakeButtonEvent(Dpy, WheelButtons[Direction], True, CurrentTime);
    XTestFakeButtonEvent(Dpy, WheelButtons[Direction], False, CurrentTime);
    Sent();
  }
  EndBatch();
}
