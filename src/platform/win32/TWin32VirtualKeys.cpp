#include "platform/win32/TWin32VirtualKeys.h"

#include <windows.h>

unsigned VirtualKeyOf(TKey AKey) {
  using enum TKey;
  // Contiguous ranges first; the switch below names every other key, so a
  // key added to TKey without a code here is a compiler warning.
  if (AKey >= key0 && AKey <= key9) return '0' + (unsigned(AKey) - unsigned(key0));
  if (AKey >= keyA && AKey <= keyZ) return 'A' + (unsigned(AKey) - unsigned(keyA));
  if (AKey >= keyNumpad0 && AKey <= keyNumpad9)
    return VK_NUMPAD0 + (unsigned(AKey) - unsigned(keyNumpad0));
  if (AKey >= keyF1 && AKey <= keyF24) return VK_F1 + (unsigned(AKey) - unsigned(keyF1));
  switch (AKey) {
    case keyNone: return 0;
    case keyBreak: return VK_CANCEL;
    case keyBackspace: return VK_BACK;
    case keyTab: return VK_TAB;
    case keyClear: return VK_CLEAR;
    case keyReturn: return VK_RETURN;
    case keyShift: return VK_SHIFT;
    case keyControl: return VK_CONTROL;
    case keyAlt: return VK_MENU;
    case keyPause: return VK_PAUSE;
    case keyCapsLock: return VK_CAPITAL;
    case keyEscape: return VK_ESCAPE;
    case keySpace: return VK_SPACE;
    case keyPageUp: return VK_PRIOR;
    case keyPageDown: return VK_NEXT;
    case keyEnd: return VK_END;
    case keyHome: return VK_HOME;
    case keyLeft: return VK_LEFT;
    case keyUp: return VK_UP;
    case keyRight: return VK_RIGHT;
    case keyDown: return VK_DOWN;
    case keySelect: return VK_SELECT;
    case keyPrint: return VK_PRINT;
    case keyExecute: return VK_EXECUTE;
    case keyPrintScreen: return VK_SNAPSHOT;
    case keyInsert: return VK_INSERT;
    case keyDelete: return VK_DELETE;
    case keyHelp: return VK_HELP;
    case keySuperLeft: return VK_LWIN;
    case keySuperRight: return VK_RWIN;
    case keyMenu: return VK_APPS;
    case keySleep: return VK_SLEEP;
    case keyMultiply: return VK_MULTIPLY;
    case keyAdd: return VK_ADD;
    case keySeparator: return VK_SEPARATOR;
    case keySubtract: return VK_SUBTRACT;
    case keyDecimal: return VK_DECIMAL;
    case keyDivide: return VK_DIVIDE;
    case keyNumLock: return VK_NUMLOCK;
    case keyScrollLock: return VK_SCROLL;
    case keyShiftLeft: return VK_LSHIFT;
    case keyShiftRight: return VK_RSHIFT;
    case keyControlLeft: return VK_LCONTROL;
    case keyControlRight: return VK_RCONTROL;
    case keyAltLeft: return VK_LMENU;
    case keyAltRight: return VK_RMENU;
    case keyBrowserBack: return VK_BROWSER_BACK;
    case keyBrowserForward: return VK_BROWSER_FORWARD;
    case keyBrowserRefresh: return VK_BROWSER_REFRESH;
    case keyBrowserStop: return VK_BROWSER_STOP;
    case keyBrowserSearch: return VK_BROWSER_SEARCH;
    case keyBrowserFavorites: return VK_BROWSER_FAVORITES;
    case keyBrowserHome: return VK_BROWSER_HOME;
    case keyVolumeMute: return VK_VOLUME_MUTE;
    case keyVolumeDown: return VK_VOLUME_DOWN;
    case keyVolumeUp: return VK_VOLUME_UP;
    case keyMediaNext: return VK_MEDIA_NEXT_TRACK;
    case keyMediaPrevious: return VK_MEDIA_PREV_TRACK;
    case keyMediaStop: return VK_MEDIA_STOP;
    case keyMediaPlay: return VK_MEDIA_PLAY_PAUSE;
    case keyLaunchMail: return VK_LAUNCH_MAIL;
    case keyLaunchMedia: return VK_LAUNCH_MEDIA_SELECT;
    case keyLaunchApp1: return VK_LAUNCH_APP1;
    case keyLaunchApp2: return VK_LAUNCH_APP2;
    case keySemicolon: return VK_OEM_1;
    case keyEqual: return VK_OEM_PLUS;
    case keyComma: return VK_OEM_COMMA;
    case keyMinus: return VK_OEM_MINUS;
    case keyPeriod: return VK_OEM_PERIOD;
    case keySlash: return VK_OEM_2;
    case keyGrave: return VK_OEM_3;
    case keyBracketLeft: return VK_OEM_4;
    case keyBackslash: return VK_OEM_5;
    case keyBracketRight: return VK_OEM_6;
    case keyApostrophe: return VK_OEM_7;
    case keyLess: return VK_OEM_102;
    // The ranges above.
    case key0: case key1: case key2: case key3: case key4:
    case key5: case key6: case key7: case key8: case key9:
    case keyA: case keyB: case keyC: case keyD: case keyE: case keyF: case keyG:
    case keyH: case keyI: case keyJ: case keyK: case keyL: case keyM: case keyN:
    case keyO: case keyP: case keyQ: case keyR: case keyS: case keyT: case keyU:
    case keyV: case keyW: case keyX: case keyY: case keyZ:
    case keyNumpad0: case keyNumpad1: case keyNumpad2: case keyNumpad3: case keyNumpad4:
    case keyNumpad5: case keyNumpad6: case keyNumpad7: case keyNumpad8: case keyNumpad9:
    case keyF1: case keyF2: case keyF3: case keyF4: case keyF5: case keyF6:
    case keyF7: case keyF8: case keyF9: case keyF10: case keyF11: case keyF12:
    case keyF13: case keyF14: case keyF15: case keyF16: case keyF17: case keyF18:
    case keyF19: case keyF20: case keyF21: case keyF22: case keyF23: case keyF24:
      break;
  }
  return 0;
}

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

unsigned HotkeyModifiersOf(TKeyModifiers AModifiers) {
  unsigned Mods = 0;
  if (AModifiers & kmAlt) Mods |= MOD_ALT;
  if (AModifiers & kmControl) Mods |= MOD_CONTROL;
  if (AModifiers & kmShift) Mods |= MOD_SHIFT;
  if (AModifiers & kmMeta) Mods |= MOD_WIN;
  return Mods;
}
