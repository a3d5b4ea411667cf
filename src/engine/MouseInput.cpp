// Mouse input synthesis: target point, moves, presses and releases.
#include <QComboBox>
#include <QRadioButton>
#include <algorithm>

#include "app/MainForm.h"
#include "app/TSpinEdit.h"
#include "engine/NormalizeCoordinate.h"

namespace {

// The coordinate as typed, outside the spin range too; 0 when not a number.
std::int32_t CoordinateFromText(const QString& AText) {
  bool Ok = false;
  // toInt also clears Ok for a number beyond the int range, so that gives 0 as well.
  const int Value = AText.trimmed().toInt(&Ok, 10);
  return Ok ? Value : 0;
}

std::uint32_t ButtonFlag(std::int32_t AButton, bool ADown) {
  switch (AButton) {
    case 0:
      return ADown ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    case 1:
      return ADown ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    case 2:
      return ADown ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
    default:
      return 0;  // still sent, and changes nothing
  }
}

}  // namespace

TPoint TFrmMain::GetTargetPoint() {
  TPoint Point;
  if (rbCurrentCursorPosition->isChecked()) {
    // A failed query falls back to the default point, whatever the call left in Point.
    if (!FPlatform.Pointer.GetCursorPos(Point)) Point = TPoint{};
  } else if (rbCoordinates->isChecked()) {
    Point.X = CoordinateFromText(edtCoordX->Text());
    Point.Y = CoordinateFromText(edtCoordY->Text());
  }
  return Point;
}

void TFrmMain::PerformClick(TPoint APoint) {
  // A combo box with nothing selected has index -1, which counts here as the first entry: button 0
  // and, below, a single click.
  const std::int32_t Button = std::max(cbButton->currentIndex(), 0);
  const std::int32_t Type = std::max(cbClickType->currentIndex(), 0);
  const std::int32_t Hold = seHoldMs->Value();
  // In every other mode APoint is ignored and the click lands wherever the pointer already is.
  if (rbCoordinates->isChecked()) MoveMouseTo(APoint.X, APoint.Y);
  switch (Type) {
    case 0:
      MouseClick(Button);
      break;
    case 1:
      MouseDoubleClick(Button);
      break;
    case 2:
      MouseDown(Button);
      // Blocks this thread between press and release; Button was read beforehand, so both carry
      // the same one.
      if (Hold > 0) FPlatform.Clock.Sleep(static_cast<std::uint32_t>(Hold));
      MouseUp(Button);
      break;
    default:
      break;
  }
}

void TFrmMain::MoveMouseTo(std::int32_t AX, std::int32_t AY) {
  const TRect Screen = FPlatform.Screens.VirtualScreen();
  TMouseInputRecord Record;
  Record.type = INPUT_MOUSE;
  // Taking off Left matters when a monitor lies left of the primary one: with Left -1920 and width
  // 3840, x 0 becomes 1920 * 65535 / 3839, rounded to 32776.
  Record.dx = NormalizeCoordinate(AX, Screen.Left, Screen.Width());
  Record.dy = NormalizeCoordinate(AY, Screen.Top, Screen.Height());
  // VIRTUALDESK stretches the 0..65535 scale over the whole virtual screen, matching the rectangle
  // used above; without it the scale would cover the primary monitor alone.
  Record.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK | MOUSEEVENTF_MOVE;
  FPlatform.Input.SendInput(Record);
}

void TFrmMain::MouseDown(std::int32_t AButton) {
  TMouseInputRecord Record;
  Record.type = INPUT_MOUSE;
  Record.dwFlags = ButtonFlag(AButton, true);
  FPlatform.Input.SendInput(Record);
}

void TFrmMain::MouseUp(std::int32_t AButton) {
  TMouseInputRecord Record;
  Record.type = INPUT_MOUSE;
  Record.dwFlags = ButtonFlag(AButton, false);
  FPlatform.Input.SendInput(Record);
}

void TFrmMain::MouseClick(std::int32_t AButton) {
  MouseDown(AButton);
  MouseUp(AButton);
}

void TFrmMain::MouseDoubleClick(std::int32_t AButton) {
  MouseClick(AButton);
  MouseClick(AButton);
}
