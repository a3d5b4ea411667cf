#pragma once
#include "platform/TScreenMetrics.h"

class TWaylandConnection;

// System metrics on Wayland, from the compositor's output layout (logical
// pixels): the virtual screen is the box around every output; the work area
// is the whole output at the layout's origin (else the first one announced),
// since no client can see the space that panels reserve; caption and frame
// heights are those of a usual server-side decoration, as a client cannot
// learn the compositor's.
class TWaylandScreenMetrics : public TScreenMetrics {
 public:
  static constexpr int DefaultCaptionHeight = 23;
  static constexpr int DefaultFrameHeight = 4;

  explicit TWaylandScreenMetrics(TWaylandConnection& AConnection) : FConnection(AConnection) {}
  TRect VirtualScreen() override;
  TRect PrimaryWorkArea() override;
  int CaptionHeight() override { return DefaultCaptionHeight; }
  int FrameHeight() override { return DefaultFrameHeight; }

 private:
  TWaylandConnection& FConnection;
};
