#pragma once
#include "platform/TScreenMetrics.h"

class TX11Connection;

// System metrics on X11, in device pixels, asked of the X server each time:
// the virtual screen is the root window, the work area is the primary monitor
// less what the window manager reserves (_NET_WORKAREA), and the caption and
// frame heights come from the window manager's frame extents once a framed
// window has shown them (sensible defaults before).
class TX11ScreenMetrics : public TScreenMetrics {
 public:
  static constexpr int DefaultCaptionHeight = 23;
  static constexpr int DefaultFrameHeight = 4;

  explicit TX11ScreenMetrics(TX11Connection& AConnection) : FConnection(AConnection) {}
  TRect VirtualScreen() override;
  TRect PrimaryWorkArea() override;
  int CaptionHeight() override;
  int FrameHeight() override;
  // A top-level window of ours (an X window id) whose frame extents to use.
  void SetReferenceWindow(unsigned long AWindow) { FReference = AWindow; }

 private:
  bool FrameExtents(int& ATop, int& ABottom);
  TX11Connection& FConnection;
  unsigned long FReference = 0;
};
