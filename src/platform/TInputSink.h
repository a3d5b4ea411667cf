#pragma once
#include "platform/TGeometry.h"
#include "platform/TMouseButton.h"

// Synthesised mouse input. Each call reaches the desktop as it is made, in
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
  // Between these two, input may be held back and sent together at the
  // end, one write for a whole click; pairs may nest.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
};
