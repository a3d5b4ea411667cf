/*
 * Lists the virtual keys whose scan codes carry the E0 prefix; ScanCodeOf falls back on it when
 * the layout reports no prefix.
 */
#include "platform/win32/TWin32VirtualKeys.h"

#include <windows.h>

bool IsExtendedVirtualKey(unsigned AVirtualKey) {
  switch (AVirtualKey) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
    case VK_INSERT: case VK_DELETE: case VK_DIVIDE: case VK_NUMLOCK:
    case VK_RCONTROL: case VK_RMENU: case VK_LWIN: case VK_RWIN: case VK_APPS:
    case VK_SNAPSHOT:
      return true;
    default:
      return false;
  }
}
