#include "platform/win32/TWin32InputSink.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/ScanCodes.h"
#include "platform/win32/TWin32AbsoluteCoordinate.h"
#include "platform/win32/TWin32InjectionTag.h"
#include "platform/win32/TWin32OwnModifiers.h"

namespace {

void SendMouse(DWORD AFlags, LONG ADx = 0, LONG ADy = 0, DWORD AData = 0) {
  INPUT Input{};
  Input.type = INPUT_MOUSE;
  Input.mi.dx = ADx;
  Input.mi.dy = ADy;
  Input.mi.mouseData = AData;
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

// The virtual key of a scan code, for systems that read it where Windows
// reads the scan code alone: Wine 8 ignores KEYEVENTF_SCANCODE and takes
// wVk, and its layout reads scan codes without their E0. Fixed for the keys
// that have an E0 twin or that no layout moves; the layout's for the rest.
WORD VirtualKeyOf(TScanCode AScan) {
  if (AScan.Extended) {
    switch (AScan.Code) {
      case 0x1C: return VK_RETURN;
      case 0x1D: return VK_RCONTROL;
      case 0x35: return VK_DIVIDE;
      case 0x37: return VK_SNAPSHOT;
      case 0x38: return VK_RMENU;
      case 0x45: return VK_NUMLOCK;
      case 0x47: return VK_HOME;
      case 0x48: return VK_UP;
      case 0x49: return VK_PRIOR;
      case 0x4B: return VK_LEFT;
      case 0x4D: return VK_RIGHT;
      case 0x4F: return VK_END;
      case 0x50: return VK_DOWN;
      case 0x51: return VK_NEXT;
      case 0x52: return VK_INSERT;
      case 0x53: return VK_DELETE;
      case 0x5B: return VK_LWIN;
      case 0x5C: return VK_RWIN;
      case 0x5D: return VK_APPS;
      case 0x5F: return VK_SLEEP;
      case 0x10: return VK_MEDIA_PREV_TRACK;
      case 0x19: return VK_MEDIA_NEXT_TRACK;
      case 0x20: return VK_VOLUME_MUTE;
      case 0x21: return VK_LAUNCH_APP2;
      case 0x22: return VK_MEDIA_PLAY_PAUSE;
      case 0x24: return VK_MEDIA_STOP;
      case 0x2E: return VK_VOLUME_DOWN;
      case 0x30: return VK_VOLUME_UP;
      case 0x32: return VK_BROWSER_HOME;
      case 0x65: return VK_BROWSER_SEARCH;
      case 0x66: return VK_BROWSER_FAVORITES;
      case 0x67: return VK_BROWSER_REFRESH;
      case 0x68: return VK_BROWSER_STOP;
      case 0x69: return VK_BROWSER_FORWARD;
      case 0x6A: return VK_BROWSER_BACK;
      case 0x6B: return VK_LAUNCH_APP1;
      case 0x6C: return VK_LAUNCH_MAIL;
      case 0x6D: return VK_LAUNCH_MEDIA_SELECT;
      default: return WORD(::MapVirtualKeyW(0xE000u | AScan.Code, MAPVK_VSC_TO_VK_EX));
    }
  }
  switch (AScan.Code) {
    case 0x1D: return VK_LCONTROL;
    case 0x2A: return VK_LSHIFT;
    case 0x36: return VK_RSHIFT;
    case 0x37: return VK_MULTIPLY;
    case 0x38: return VK_LMENU;
    case 0x45: return VK_PAUSE;
    case 0x47: return VK_NUMPAD7;
    case 0x48: return VK_NUMPAD8;
    case 0x49: return VK_NUMPAD9;
    case 0x4A: return VK_SUBTRACT;
    case 0x4B: return VK_NUMPAD4;
    case 0x4C: return VK_NUMPAD5;
    case 0x4D: return VK_NUMPAD6;
    case 0x4E: return VK_ADD;
    case 0x4F: return VK_NUMPAD1;
    case 0x50: return VK_NUMPAD2;
    case 0x51: return VK_NUMPAD3;
    case 0x52: return VK_NUMPAD0;
    case 0x53: return VK_DECIMAL;
    default: return WORD(::MapVirtualKeyW(AScan.Code, MAPVK_VSC_TO_VK_EX));
  }
}

// False when nothing was sent.
bool SendKey(TKeyCode AKey, bool ADown) {
  const TScanCode Scan = ScanCodeFromKeyCode(AKey);
  if (Scan.Code == 0) return false;
  INPUT Input{};
  Input.type = INPUT_KEYBOARD;
  Input.ki.wScan = Scan.Code;
  Input.ki.wVk = VirtualKeyOf(Scan);
  Input.ki.dwExtraInfo = KKivoInjectionTag;
  if (!ADown) Input.ki.dwFlags |= KEYEVENTF_KEYUP;
  if (Scan.Extended) Input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  // Num Lock and Pause go by virtual key, as Windows' own example sends
  // Num Lock: Windows reports them with each other's scan code (E0 45 and
  // 45), and a scan code sent as reported would be taken for the other key.
  if (Scan.Code != 0x45) Input.ki.dwFlags |= KEYEVENTF_SCANCODE;
  return ::SendInput(1, &Input, sizeof(Input)) == 1;
}

struct TVirtualDesktop {
  int Left, Top, Width, Height;
};

// Read each time: monitors come and go while the program runs.
TVirtualDesktop VirtualDesktop() {
  return {::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN),
          ::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

}  // namespace

void TWin32InputSink::WarmUp(bool AKeys) {
  // Under Wine a round trip to its server just before the first deadline is
  // armed makes the first wake as punctual as the later ones; reading the
  // pointer is one that changes nothing.
  POINT Pointer{};
  (void)::GetCursorPos(&Pointer);
  (void)VirtualDesktop();
  // The scan code of A: mapped through the layout, as most keys are.
  if (AKeys) (void)::MapVirtualKeyW(0x1E, MAPVK_VSC_TO_VK_EX);
}

void TWin32InputSink::MoveTo(TPoint APoint) {
  const TVirtualDesktop Desktop = VirtualDesktop();
  SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK,
            NormalizeAbsolute(APoint.X, Desktop.Left, Desktop.Width),
            NormalizeAbsolute(APoint.Y, Desktop.Top, Desktop.Height));
}

void TWin32InputSink::Press(TMouseButton AButton) { SendMouse(ButtonFlag(AButton, true)); }

void TWin32InputSink::Release(TMouseButton AButton) { SendMouse(ButtonFlag(AButton, false)); }

void TWin32InputSink::PressKey(TKeyCode AKey) {
  if (SendKey(AKey, true) && FOwn) FOwn->KeyChanged(AKey, true);
}

void TWin32InputSink::ReleaseKey(TKeyCode AKey) {
  if (SendKey(AKey, false) && FOwn) FOwn->KeyChanged(AKey, false);
}

void TWin32InputSink::Scroll(TScrollAxis AAxis, std::int32_t AAmount) {
  const DWORD Flag = AAxis == TScrollAxis::saVertical ? MOUSEEVENTF_WHEEL : MOUSEEVENTF_HWHEEL;
  // The most one call turns, as on X11: no wheel turns so far in one event,
  // and a larger amount (only an edited file holds one) would keep the
  // player, and a Stop waiting for it, busy with thousands of parts.
  constexpr std::int32_t KMost = 1000 * WheelNotch;
  AAmount = std::clamp(AAmount, -KMost, KMost);
  // Windows counts in 1/120 notches too, but the wheel message carries the
  // amount in 16 signed bits: a larger one goes in whole-notch parts.
  constexpr std::int32_t KLargest = 32767 / WheelNotch * WheelNotch;
  while (AAmount != 0) {
    const std::int32_t Part = AAmount > KLargest ? KLargest : AAmount < -KLargest ? -KLargest : AAmount;
    SendMouse(Flag, 0, 0, static_cast<DWORD>(Part));
    AAmount -= Part;
  }
}
