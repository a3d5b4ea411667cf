#pragma once
#include <cstdint>

#include "engine/TClickOptions.h"
#include "platform/TInputSink.h"
#include "platform/TPointer.h"

// Turns click requests into input: the point to click for a target, moves,
// presses, releases, single and double clicks. A held click is the session's
// (it must not block), built from MouseDown and MouseUp.
class TClickSynthesis {
 public:
  TClickSynthesis(TInputSink& AInput, TPointer& APointer) : FInput(AInput), FPointer(APointer) {}

  // The cursor position (0, 0 when it cannot be had), the typed
  // coordinates, or (0, 0) for the macro target.
  TPoint GetTargetPoint(const TClickOptions& AOptions);
  void MoveMouseTo(std::int32_t AX, std::int32_t AY);
  void MouseDown(TMouseButton AButton);
  void MouseUp(TMouseButton AButton);
  void MouseClick(TMouseButton AButton);
  void MouseDoubleClick(TMouseButton AButton);
  // A key combination: the modifiers down (Control, Alt, Shift, Meta),
  // then the key; up in reverse. A key without a place presses nothing,
  // not even its modifiers.
  // APlace: where the key is on the user's layout; 0: where a standard
  // keyboard has it. The modifiers are where every layout has them.
  void KeyDown(const TKeyCombination& ACombination, TKeyCode APlace = 0);
  void KeyUp(const TKeyCombination& ACombination, TKeyCode APlace = 0);
  void KeyClick(const TKeyCombination& ACombination, TKeyCode APlace = 0);
  void KeyDoubleClick(const TKeyCombination& ACombination, TKeyCode APlace = 0);

 private:
  TInputSink& FInput;
  TPointer& FPointer;
};
