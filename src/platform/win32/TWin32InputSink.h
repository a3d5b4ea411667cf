#pragma once
#include "platform/TInputSink.h"

// SendInput: absolute moves over the whole virtual desktop, button presses
// and releases where the pointer is; every input carries our tag.
class TWin32InputSink : public TInputSink {
 public:
  void MoveTo(TPoint APoint) override;
  void Press(TMouseButton AButton) override;
  void Release(TMouseButton AButton) override;
};
