#include "platform/x11/TX11InputSink.h"

#include <chrono>

#include "engine/NormalizeCoordinate.h"
#include "platform/x11/TX11Connection.h"
#include "platform/x11/TX11Monitors.h"

// X11 last: its macros (None, Bool, Status) break Qt headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

// A round trip after this many records or this much time, whichever first
// (every 64 records cost a quarter of the click rate on Xvfb).
constexpr int SyncEveryRecords = 1024;
constexpr std::int64_t SyncEveryUs = 250000;

std::int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct TButtonFlag {
  std::uint32_t Flag;
  unsigned Button;
  bool Press;
};

// In the order of the flag bits, which is the order Windows applies them.
constexpr TButtonFlag ButtonFlags[] = {
    {MOUSEEVENTF_LEFTDOWN, 1, true},    {MOUSEEVENTF_LEFTUP, 1, false},
    {MOUSEEVENTF_RIGHTDOWN, 3, true},   {MOUSEEVENTF_RIGHTUP, 3, false},
    {MOUSEEVENTF_MIDDLEDOWN, 2, true},  {MOUSEEVENTF_MIDDLEUP, 2, false},
};

}  // namespace

TX11InputSink::TX11InputSink(const QString& ADisplayName, QString& AError) {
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
  if (FConnection) XSync(FConnection->Handle(), False);
}

void TX11InputSink::TakeInEvents() {
  Display* Dpy = FConnection->Handle();
  // Only what earlier round trips already read: no system call here.
  while (XEventsQueued(Dpy, QueuedAlready) > 0) {
    XEvent Ev;
    XNextEvent(Dpy, &Ev);
    if (Ev.type == ConfigureNotify && Ev.xconfigure.window == DefaultRootWindow(Dpy))
      FRoot = TRect{0, 0, Ev.xconfigure.width, Ev.xconfigure.height};
  }
}

void TX11InputSink::Sync() {
  if (!FConnection) return;
  XSync(FConnection->Handle(), False);
  FSinceSync = 0;
  FLastSyncUs = NowUs();
  TakeInEvents();
}

void TX11InputSink::MoveAbsolute(std::int32_t ADx, std::int32_t ADy, bool AVirtualDesk) {
  Display* Dpy = FConnection->Handle();
  // Without the virtual-desktop flag the scale spans the primary monitor.
  const TRect Area = AVirtualDesk ? FRoot : X11PrimaryMonitor(Dpy);
  const int X = DenormalizeCoordinate(ADx, Area.Left, Area.Width());
  const int Y = DenormalizeCoordinate(ADy, Area.Top, Area.Height());
  XTestFakeMotionEvent(Dpy, -1, X, Y, CurrentTime);
}

void TX11InputSink::SendInput(const TMouseInputRecord& ARecord) {
  if (!FConnection || ARecord.type != INPUT_MOUSE) return;
  Display* Dpy = FConnection->Handle();
  if (++FSinceSync >= SyncEveryRecords || NowUs() - FLastSyncUs >= SyncEveryUs) Sync();

  bool Sent = false;
  if (ARecord.dwFlags & MOUSEEVENTF_MOVE) {
    if (ARecord.dwFlags & MOUSEEVENTF_ABSOLUTE)
      MoveAbsolute(ARecord.dx, ARecord.dy, (ARecord.dwFlags & MOUSEEVENTF_VIRTUALDESK) != 0);
    else
      XTestFakeRelativeMotionEvent(Dpy, ARecord.dx, ARecord.dy, CurrentTime);
    Sent = true;
  }
  for (const TButtonFlag& B : ButtonFlags) {
    if (ARecord.dwFlags & B.Flag) {
      XTestFakeButtonEvent(Dpy, B.Button, B.Press ? True : False, CurrentTime);
      Sent = true;
    }
  }
  if (Sent) XFlush(Dpy);
}
