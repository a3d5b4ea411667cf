/*
 * Breaks clicks and key combinations down into single presses, releases and moves on FInput, and
 * asks FPointer for a position only when the target is the cursor. The click methods are built
 * from the down and up methods, and a double click is two whole clicks with no wait between them.
 * Nothing here remembers what is down, so whoever calls a down method must make the matching up
 * call.
 */
#include "engine/TClickSynthesis.h"

#include "platform/keycodes/KeyPlaces.h"

namespace {

TKeyCode PlaceOf(const TKeyCombination& ACombination, TKeyCode APlace) {
  if (ACombination.Key == TKey::keyNone) return 0;
  return APlace != 0 ? APlace : KeyCodeFromKey(ACombination.Key);
}

}  // namespace

TPoint TClickSynthesis::GetTargetPoint(const TClickOptions& AOptions) {
  TPoint Point;
  switch (AOptions.Target) {
    case TClickTarget::ctCursor:
      if (!FPointer.GetCursorPos(Point)) Point = TPoint{};
      break;
    case TClickTarget::ctCoordinates:
      Point = AOptions.Coordinates;
      break;
    case TClickTarget::ctMacro:
      break;
  }
  return Point;
}

void TClickSynthesis::MoveMouseTo(std::int32_t AX, std::int32_t AY) { FInput.MoveTo({AX, AY}); }

void TClickSynthesis::MouseDown(TMouseButton AButton) { FInput.Press(AButton); }

void TClickSynthesis::MouseUp(TMouseButton AButton) { FInput.Release(AButton); }

void TClickSynthesis::MouseClick(TMouseButton AButton) {
  MouseDown(AButton);
  MouseUp(AButton);
}

void TClickSynthesis::MouseDoubleClick(TMouseButton AButton) {
  MouseClick(AButton);
  MouseClick(AButton);
}

void TClickSynthesis::KeyDown(const TKeyCombination& ACombination, TKeyCode APlace) {
  const TKeyCode Key = PlaceOf(ACombination, APlace);
  if (Key == 0) return;
  TKeyCode Modifiers[4];
  const int Count = KeyCodesOfModifiers(ACombination.Modifiers, Modifiers);
  for (int I = 0; I < Count; ++I) FInput.PressKey(Modifiers[I]);
  FInput.PressKey(Key);
}

void TClickSynthesis::KeyUp(const TKeyCombination& ACombination, TKeyCode APlace) {
  const TKeyCode Key = PlaceOf(ACombination, APlace);
  // The same test as in KeyDown, so a combination that pressed nothing releases nothing, provided
  // both calls get the same arguments.
  if (Key == 0) return;
  FInput.ReleaseKey(Key);
  TKeyCode Modifiers[4];
  for (int I = KeyCodesOfModifiers(ACombination.Modifiers, Modifiers); I-- > 0;)
    FInput.ReleaseKey(Modifiers[I]);
}

void TClickSynthesis::KeyClick(const TKeyCombination& ACombination, TKeyCode APlace) {
  KeyDown(ACombination, APlace);
  KeyUp(ACombination, APlace);
}

void TClickSynthesis::KeyDoubleClick(const TKeyCombination& ACombination, TKeyCode APlace) {
  KeyClick(ACombination, APlace);
  KeyClick(ACombination, APlace);
}
