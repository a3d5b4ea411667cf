#pragma once
#include <cstdint>

// Keys a hotkey can use, named for what they are. Ranges that callers step
// through (digits, letters, the numeric pad, function keys) are contiguous.
enum class TKey : std::uint16_t {
  keyNone,
  keyBreak,
  keyBackspace, keyTab, keyClear, keyReturn, keyShift, keyControl, keyAlt, keyPause,
  keyCapsLock, keyEscape, keySpace, keyPageUp, keyPageDown, keyEnd, keyHome,
  keyLeft, keyUp, keyRight, keyDown, keySelect, keyPrint, keyExecute, keyPrintScreen,
  keyInsert, keyDelete, keyHelp,
  key0, key1, key2, key3, key4, key5, key6, key7, key8, key9,
  keyA, keyB, keyC, keyD, keyE, keyF, keyG, keyH, keyI, keyJ, keyK, keyL, keyM,
  keyN, keyO, keyP, keyQ, keyR, keyS, keyT, keyU, keyV, keyW, keyX, keyY, keyZ,
  keySuperLeft, keySuperRight, keyMenu, keySleep,
  keyNumpad0, keyNumpad1, keyNumpad2, keyNumpad3, keyNumpad4,
  keyNumpad5, keyNumpad6, keyNumpad7, keyNumpad8, keyNumpad9,
  keyMultiply, keyAdd, keySeparator, keySubtract, keyDecimal, keyDivide,
  keyF1, keyF2, keyF3, keyF4, keyF5, keyF6, keyF7, keyF8, keyF9, keyF10, keyF11, keyF12,
  keyF13, keyF14, keyF15, keyF16, keyF17, keyF18, keyF19, keyF20, keyF21, keyF22, keyF23,
  keyF24,
  keyNumLock, keyScrollLock,
  keyShiftLeft, keyShiftRight, keyControlLeft, keyControlRight, keyAltLeft, keyAltRight,
  keyBrowserBack, keyBrowserForward, keyBrowserRefresh, keyBrowserStop, keyBrowserSearch,
  keyBrowserFavorites, keyBrowserHome, keyVolumeMute, keyVolumeDown, keyVolumeUp,
  keyMediaNext, keyMediaPrevious, keyMediaStop, keyMediaPlay, keyLaunchMail, keyLaunchMedia,
  keyLaunchApp1, keyLaunchApp2,
  keySemicolon, keyEqual, keyComma, keyMinus, keyPeriod, keySlash, keyGrave,
  keyBracketLeft, keyBackslash, keyBracketRight, keyApostrophe, keyLess,
  // Mouse buttons as triggers, where the hotkey service can watch them.
  keyMouseMiddle, keyMouseBack, keyMouseForward,
};

constexpr bool IsMouseButton(TKey AKey) {
  return AKey == TKey::keyMouseMiddle || AKey == TKey::keyMouseBack ||
         AKey == TKey::keyMouseForward;
}

// Modifier keys held with a hotkey, as bits.
enum TKeyModifier : std::uint8_t {
  kmAlt = 0x01,
  kmControl = 0x02,
  kmShift = 0x04,
  kmMeta = 0x08,  // the Windows / Super key
};
using TKeyModifiers = std::uint8_t;

// A key with the modifiers that must be held with it.
struct TKeyCombination {
  TKey Key = TKey::keyNone;
  TKeyModifiers Modifiers = 0;
  bool operator==(const TKeyCombination&) const = default;
};
