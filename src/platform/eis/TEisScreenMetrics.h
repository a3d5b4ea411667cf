#pragma once
#include "platform/TScreenMetrics.h"

class TEisInputSink;

// The desktop as the compositor's EIS regions show it, in the sink's
// coordinates. EIS tells nothing of panels or window decorations, so the
// work area is the first region whole and the frame sizes are typical ones.
class TEisScreenMetrics : public TScreenMetrics {
 public:
  static constexpr int DefaultCaptionHeight = 23;
  static constexpr int DefaultFrameHeight = 4;
  explicit TEisScreenMetrics(const TEisInputSink& ASink) : FSink(ASink) {}
  TRect VirtualScreen() override;
  TRect PrimaryWorkArea() override;
  int CaptionHeight() override { return DefaultCaptionHeight; }
  int FrameHeight() override { return DefaultFrameHeight; }

 private:
  const TEisInputSink& FSink;
};
