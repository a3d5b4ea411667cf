#pragma once
#include <cstdint>

#include "platform/TGeometry.h"
#include "platform/TKeyCode.h"
#include "platform/TMouseButton.h"

// Synthesised mouse and keyboard input. Each call reaches the desktop as it is made, in
// order; nothing is reported back.
class TInputSink {
 public:
  virtual ~TInputSink() = default;
  // Moves the pointer to a pixel of the virtual desktop; a point outside it
  // lands on the nearest edge.
  virtual void MoveTo(TPoint APoint) = 0;
  // Press and release wherever the pointer is.
  virtual void Press(TMouseButton AButton) = 0;
  virtual void Release(TMouseButton AButton) = 0;
  // A key by its place; a backend without a keyboard sends nothing.
  virtual void PressKey(TKeyCode AKey) { (void)AKey; }
  virtual void ReleaseKey(TKeyCode AKey) { (void)AKey; }
  // False while keys would go nowhere (a desktop that lets us have the
  // pointer alone), so that the user can be told.
  virtual bool SendsKeys() const { return true; }
  // The wheel by AAmount in 1/120 of a notch (see WheelNotch), wherever
  // the pointer is.
  virtual void Scroll(TScrollAxis AAxis, std::int32_t AAmount) {
    (void)AAxis;
    (void)AAmount;
  }
  // Readies the way the next input takes (the connection, its devices, the
  // code that sends) without sending anything anyone could see, so that the
  // first event of a session is as punctual as the later ones. AKeys: keys
  // will be sent too. Called on the thread that sends, before the first
  // deadline.
  virtual void WarmUp(bool AKeys) { (void)AKeys; }
  // Returns once the display has handled what was sent so far, so that
  // what another connection does next (our window taking the focus) comes
  // after it. Called on the thread that sends.
  virtual void Settle() {}
  // Between these two, input may be held back and sent together at the
  // end, one write for a whole click; pairs may nest.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
};
