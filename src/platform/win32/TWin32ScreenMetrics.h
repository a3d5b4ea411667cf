#pragma once
#include "platform/TScreenMetrics.h"

// Device pixels: the manifest makes the process per-monitor DPI aware, so
// Windows does not scale these.
class TWin32ScreenMetrics : public TScreenMetrics {
 public:
  TRect VirtualScreen() override;
  TRect PrimaryWorkArea() override;
  int CaptionHeight() override;
  int FrameHeight() override;
};
