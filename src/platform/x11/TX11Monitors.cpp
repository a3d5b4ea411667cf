/*
 * Finds screen rectangles by asking the X server through an open Display, with no result kept
 * between calls. X11PrimaryMonitor tries RandR, then Xinerama, then the root window; the first two
 * helpers tell by their return value whether the next source is needed. Their rectangle counts
 * only when they return true.
 */
#include "platform/x11/TX11Monitors.h"

// X11 last: its macros (None, Bool, Status) break Qt headers.
#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

namespace {

// Right and bottom lie one past the last pixel: x 1920 with width 1280 gives 3200.
TRect RectOf(int AX, int AY, int AWidth, int AHeight) {
  return TRect{AX, AY, AX + AWidth, AY + AHeight};
}

bool RandRPrimary(Display* ADisplay, TRect& ARect) {
  int EventBase, ErrorBase, Major = 0, Minor = 0;
  // XRRGetMonitors needs RandR 1.5, which counts as 105 here; 1.4 gives 104 and is refused.
  if (!XRRQueryExtension(ADisplay, &EventBase, &ErrorBase) ||
      !XRRQueryVersion(ADisplay, &Major, &Minor) || Major * 100 + Minor < 105)
    return false;
  int Count = 0;
  XRRMonitorInfo* Monitors = XRRGetMonitors(ADisplay, DefaultRootWindow(ADisplay), True, &Count);
  if (!Monitors) return false;
  const bool Found = Count > 0;
  if (Found) {
    int Chosen = 0;
    for (int I = 0; I < Count; ++I)
      if (Monitors[I].primary) {
        Chosen = I;
        break;
      }
    // M refers into the list Xlib allocated, so its numbers are copied out before XRRFreeMonitors.
    const XRRMonitorInfo& M = Monitors[Chosen];
    ARect = RectOf(M.x, M.y, M.width, M.height);
  }
  XRRFreeMonitors(Monitors);
  // An empty rectangle counts as a failure, so the caller goes on to Xinerama.
  return Found && ARect.Width() > 0 && ARect.Height() > 0;
}

bool XineramaFirst(Display* ADisplay, TRect& ARect) {
  int EventBase, ErrorBase;
  if (!XineramaQueryExtension(ADisplay, &EventBase, &ErrorBase) || !XineramaIsActive(ADisplay))
    return false;
  int Count = 0;
  XineramaScreenInfo* Screens = XineramaQueryScreens(ADisplay, &Count);
  if (!Screens) return false;
  const bool Found = Count > 0;
  if (Found) ARect = RectOf(Screens[0].x_org, Screens[0].y_org, Screens[0].width, Screens[0].height);
  XFree(Screens);
  return Found && ARect.Width() > 0 && ARect.Height() > 0;
}

}  // namespace

TRect X11RootRect(_XDisplay* ADisplay) {
  Window Root;
  int X, Y;
  unsigned Width = 0, Height = 0, Border, Depth;
  // The root's size now, not the one Xlib cached when the connection opened.
  if (!XGetGeometry(ADisplay, DefaultRootWindow(ADisplay), &Root, &X, &Y, &Width, &Height,
                    &Border, &Depth))
    return RectOf(0, 0, DisplayWidth(ADisplay, DefaultScreen(ADisplay)),
                  DisplayHeight(ADisplay, DefaultScreen(ADisplay)));
  return RectOf(0, 0, static_cast<int>(Width), static_cast<int>(Height));
}

TRect X11PrimaryMonitor(_XDisplay* ADisplay) {
  TRect Rect;
  // Xinerama is not asked when RandR has answered.
  if (RandRPrimary(ADisplay, Rect) || XineramaFirst(ADisplay, Rect)) return Rect;
  return X11RootRect(ADisplay);
}
