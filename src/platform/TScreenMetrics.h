#pragma once
#include "platform/TGeometry.h"

// System metrics in device pixels (not scaled by Qt's high-DPI logic).
class TScreenMetrics {
 public:
  virtual ~TScreenMetrics() = default;
  // SM_XVIRTUALSCREEN..SM_CYVIRTUALSCREEN as a rectangle.
  virtual TRect VirtualScreen() = 0;
  // SPI_GETWORKAREA: the primary monitor without panels and docks.
  virtual TRect PrimaryWorkArea() = 0;
  // SM_CYCAPTION and SM_CYFRAME.
  virtual int CaptionHeight() = 0;
  virtual int FrameHeight() = 0;
};
