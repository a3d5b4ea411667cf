#include "engine/TClickSynthesis.h"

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
