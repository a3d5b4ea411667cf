#include "platform/win32/TWin32InputSink.h"

#include <windows.h>

#include "platform/win32/TWin32AbsoluteCoordinate.h"
#include "platform/win32/TWin32InjectionTag.h"

namespace {

void SendMouse(DWORD AFlags, LONG ADx = 0, LONG ADy = 0) {
  INPUT Input{};
  Input.type = INPUT_MOUSE;
  Input.mi.dx = ADx;
  Input.mi.dy = ADy;
  Input.mi.dwFlags = AFlags;
  Input.mi.dwExtraInfo = KKivoInjectionTag;
  ::SendInput(1, &Input, sizeof(Input));
}

DWORD ButtonFlag(TMouseButton AButton, bool ADown) {
  switch (AButton) {
    case TMouseButton::mbLeft: return ADown ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    case TMouseButton::mbRight: return ADown ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    case TMouseButton::mbMiddle: return ADown ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
  }
  return 0;
}

}  // namespace

void TWin32InputSink::MoveTo(TPoint APoint) {
  // Read each time: monitors come and go while the program runs.
  const int Left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int Top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int Width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int Height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK,
            NormalizeAbsolute(APoint.X, Left, Width), NormalizeAbsolute(APoint.Y, Top, Height));
}

void TWin32InputSink::Press(TMouseButton AButton) { SendMouse(ButtonFlag(AButton, true)); }

void TWin32InputSink::Release(TMouseButton AButton) { SendMouse(ButtonFlag(AButton, false)); }
