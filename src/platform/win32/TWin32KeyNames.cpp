/*
 * Asks the active keyboard layout for a key's scan code, from which come its display name or its
 * place on the keyboard.
 */
#include "platform/win32/TWin32KeyNames.h"

#include <windows.h>

#include "platform/keycodes/VirtualKeyCodes.h"
#include "platform/win32/ScanCodes.h"
#include "platform/win32/TWin32VirtualKeys.h"

QString TWin32KeyNames::KeyName(TKey AKey) {
  const unsigned VirtualKey = VkFromKey(AKey);
  if (VirtualKey == 0) return {};
  const UINT ScanCode = ::MapVirtualKeyW(VirtualKey, MAPVK_VK_TO_VSC);
  if (ScanCode == 0) return {};
  // GetKeyNameTextW takes the lParam of a key message: scan code in bits 16 to 23, extended flag
  // in bit 24.
  LONG Param = LONG(ScanCode & 0xFF) << 16;
  if (IsExtendedVirtualKey(VirtualKey)) Param |= 1L << 24;
  wchar_t Name[64] = {};
  const int Length = ::GetKeyNameTextW(Param, Name, int(std::size(Name)));
  if (Length <= 0) return {};
  return QString::fromWCharArray(Name, Length);
}

TKeyCode TWin32KeyNames::KeyCodeOf(TKey AKey) {
  const unsigned VirtualKey = VkFromKey(AKey);
  const bool Typing =
      (VirtualKey >= '0' && VirtualKey <= '9') || (VirtualKey >= 'A' && VirtualKey <= 'Z') ||
      (VirtualKey >= VK_OEM_1 && VirtualKey <= VK_OEM_3) ||
      (VirtualKey >= VK_OEM_4 && VirtualKey <= VK_OEM_8) || VirtualKey == VK_OEM_102;
  if (!Typing) return 0;
  // None of these has the E0 prefix.
  const UINT ScanCode = ::MapVirtualKeyW(VirtualKey, MAPVK_VK_TO_VSC);
  if (ScanCode == 0 || ScanCode > 0xFF) return 0;
  // On a French layout 'A' has scan code 0x10, which gives 16, the place of Q on a US keyboard.
  return KeyCodeFromScanCode({std::uint8_t(ScanCode), false});
}
