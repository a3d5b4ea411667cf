#include "platform/x11/TX11ScreenMetrics.h"

#include <algorithm>
#include <vector>

#include "platform/x11/TX11Connection.h"
#include "platform/x11/TX11ErrorTrap.h"
#include "platform/x11/TX11Monitors.h"

// X11 last: its macros (None, Bool, Status) break Qt headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// A CARDINAL[] property, empty when it is absent or of another kind.
std::vector<long> CardinalProperty(Display* ADisplay, Window AWindow, const char* AName) {
  std::vector<long> Values;
  const Atom Name = XInternAtom(ADisplay, AName, True);
  if (Name == None) return Values;
  Atom Type = None;
  int Format = 0;
  unsigned long Count = 0, After = 0;
  unsigned char* Data = nullptr;
  if (XGetWindowProperty(ADisplay, AWindow, Name, 0, 1024, False, XA_CARDINAL, &Type, &Format,
                         &Count, &After, &Data) == Success &&
      Type == XA_CARDINAL && Format == 32 && Data) {
    // Format 32 data come as longs in Xlib.
    const long* Longs = reinterpret_cast<const long*>(Data);
    Values.assign(Longs, Longs + Count);
  }
  if (Data) XFree(Data);
  return Values;
}

TRect Intersect(const TRect& AA, const TRect& AB) {
  TRect R{std::max(AA.Left, AB.Left), std::max(AA.Top, AB.Top), std::min(AA.Right, AB.Right),
          std::min(AA.Bottom, AB.Bottom)};
  if (R.Right <= R.Left || R.Bottom <= R.Top) return TRect{};
  return R;
}

}  // namespace

TRect TX11ScreenMetrics::VirtualScreen() {
  if (FConnection.IsLost()) return TRect{};
  return X11RootRect(FConnection.Handle());
}

TRect TX11ScreenMetrics::PrimaryWorkArea() {
  if (FConnection.IsLost()) return TRect{};
  Display* Dpy = FConnection.Handle();
  const TRect Primary = X11PrimaryMonitor(Dpy);
  // _NET_WORKAREA: x, y, width, height per desktop; take the current desktop's.
  const std::vector<long> Area = CardinalProperty(Dpy, DefaultRootWindow(Dpy), "_NET_WORKAREA");
  if (Area.size() < 4) return Primary;
  std::size_t Desktop = 0;
  const std::vector<long> Current =
      CardinalProperty(Dpy, DefaultRootWindow(Dpy), "_NET_CURRENT_DESKTOP");
  if (!Current.empty() && Current[0] >= 0 &&
      (static_cast<std::size_t>(Current[0]) + 1) * 4 <= Area.size())
    Desktop = static_cast<std::size_t>(Current[0]);
  const long* A = &Area[Desktop * 4];
  const TRect Work{static_cast<int>(A[0]), static_cast<int>(A[1]), static_cast<int>(A[0] + A[2]),
                   static_cast<int>(A[1] + A[3])};
  // The work area spans all monitors; what lies on the primary one counts.
  const TRect Cut = Intersect(Primary, Work);
  return Cut.Width() > 0 ? Cut : Primary;
}

bool TX11ScreenMetrics::FrameExtents(int& ATop, int& ABottom) {
  if (FReference == 0 || FConnection.IsLost()) return false;
  Display* Dpy = FConnection.Handle();
  // The window may be gone by now: that is an X error, not a failure of ours.
  TX11ErrorTrap Trap(Dpy);
  const std::vector<long> Extents = CardinalProperty(Dpy, FReference, "_NET_FRAME_EXTENTS");
  if (Trap.Sync() || Extents.size() < 4) return false;
  // left, right, top, bottom
  ATop = static_cast<int>(Extents[2]);
  ABottom = static_cast<int>(Extents[3]);
  return ATop > 0 || ABottom > 0;
}

int TX11ScreenMetrics::CaptionHeight() {
  int Top = 0, Bottom = 0;
  // The top extent holds the caption and the frame's top edge.
  if (FrameExtents(Top, Bottom) && Top > Bottom) return Top - Bottom;
  return DefaultCaptionHeight;
}

int TX11ScreenMetrics::FrameHeight() {
  int Top = 0, Bottom = 0;
  if (FrameExtents(Top, Bottom) && Bottom > 0) return Bottom;
  return DefaultFrameHeight;
}
