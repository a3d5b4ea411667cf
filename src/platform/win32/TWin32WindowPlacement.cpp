#include "platform/win32/TWin32WindowPlacement.h"

#include <QWidget>
#include <windows.h>

namespace {

HWND HandleOf(QWidget* AWindow) {
  if (!AWindow) return nullptr;
  // winId() creates the native window when it does not exist yet.
  return reinterpret_cast<HWND>(AWindow->window()->winId());
}

}  // namespace

// Windows lets every program keep a window on top.
bool TWin32WindowPlacement::SetTopMost(QWidget* AWindow, bool ATopMost) {
  if (const HWND Handle = HandleOf(AWindow))
    ::SetWindowPos(Handle, ATopMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}

void TWin32WindowPlacement::BringToFront(QWidget* AWindow) {
  const HWND Handle = HandleOf(AWindow);
  if (!Handle) return;
  if (::IsIconic(Handle)) ::ShowWindow(Handle, SW_RESTORE);
  // Windows may refuse the foreground to a process the user is not working
  // in; the taskbar then flashes the button instead, which is what we want.
  ::SetForegroundWindow(Handle);
}
