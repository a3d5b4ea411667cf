/*
 * Answers screen and window-frame sizes straight from system calls, with nothing cached.
 */
#include "platform/win32/TWin32ScreenMetrics.h"

#include <windows.h>

TRect TWin32ScreenMetrics::VirtualScreen() {
  const int Left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int Top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  // Right and bottom are exclusive. Left is negative with a monitor left of the primary: -1920
  // plus a width of 3840 gives 1920.
  return {Left, Top, Left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
          Top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

TRect TWin32ScreenMetrics::PrimaryWorkArea() {
  RECT Area{};
  // Falls back to the whole primary screen, taskbar included.
  if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &Area, 0))
    return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  return {Area.left, Area.top, Area.right, Area.bottom};
}

int TWin32ScreenMetrics::CaptionHeight() { return ::GetSystemMetrics(SM_CYCAPTION); }

int TWin32ScreenMetrics::FrameHeight() { return ::GetSystemMetrics(SM_CYFRAME); }
