#pragma once
#include "platform/TInputSink.h"

class TWin32OwnModifiers;

// SendInput: absolute moves over the whole virtual desktop, button presses
// and releases and the wheels where the pointer is, keys by their scan code;
// every input carries our tag.
class TWin32InputSink : public TInputSink {
  TWin32OwnModifiers* FOwn = nullptr;

 public:
  // AOwn, when given, hears of every key sent, and must outlive the sink.
  explicit TWin32InputSink(TWin32OwnModifiers* AOwn = nullptr) : FOwn(AOwn) {}
  void MoveTo(TPoint APoint) override;
  void Press(TMouseButton AButton) override;
  void Release(TMouseButton AButton) override;
  void PressKey(TKeyCode AKey) override;
  void ReleaseKey(TKeyCode AKey) override;
  void Scroll(TScrollAxis AAxis, std::int32_t AAmount) override;
  // Pays before the first deadline what the first click would pay at it (a
  // round trip to the system, the virtual desktop's metrics; with AKeys the
  // layout's scan-code table). Sends nothing.
  void WarmUp(bool AKeys) override;
};
