/*
 * Translates Windows virtual-key codes and hotkey modifier bits into the platform's own key and
 * modifier values. KeyFromVk answers the unbroken runs (digits, letters, numpad digits, function
 * keys) by arithmetic and looks up the rest in a table, while ModifiersFromHotkeyFlags maps bit by
 * bit. Neither keeps state, and unknown input is dropped without an error.
 */
#include "hotkeys/HotkeyCodes.h"

namespace {

struct TVkKey {
  std::uint32_t Vk;
  TKey Key;
};

// An entry whose code lies in one of the runs KeyFromVk tests first would never be reached.
constexpr TVkKey NamedKeys[] = {
    {0x03, TKey::keyBreak}, {0x08, TKey::keyBackspace},
    {0x09, TKey::keyTab}, {0x0C, TKey::keyClear}, {0x0D, TKey::keyReturn},
    {0x10, TKey::keyShift}, {0x11, TKey::keyControl}, {0x12, TKey::keyAlt},
    {0x13, TKey::keyPause}, {0x14, TKey::keyCapsLock}, {0x1B, TKey::keyEscape},
    {0x20, TKey::keySpace}, {0x21, TKey::keyPageUp}, {0x22, TKey::keyPageDown},
    {0x23, TKey::keyEnd}, {0x24, TKey::keyHome}, {0x25, TKey::keyLeft}, {0x26, TKey::keyUp},
    {0x27, TKey::keyRight}, {0x28, TKey::keyDown}, {0x29, TKey::keySelect},
    {0x2A, TKey::keyPrint}, {0x2B, TKey::keyExecute}, {0x2C, TKey::keyPrintScreen},
    {0x2D, TKey::keyInsert}, {0x2E, TKey::keyDelete}, {0x2F, TKey::keyHelp},
    {0x5B, TKey::keySuperLeft}, {0x5C, TKey::keySuperRight}, {0x5D, TKey::keyMenu},
    {0x5F, TKey::keySleep}, {0x6A, TKey::keyMultiply}, {0x6B, TKey::keyAdd},
    {0x6C, TKey::keySeparator}, {0x6D, TKey::keySubtract}, {0x6E, TKey::keyDecimal},
    {0x6F, TKey::keyDivide}, {0x90, TKey::keyNumLock}, {0x91, TKey::keyScrollLock},
    {0xA0, TKey::keyShiftLeft}, {0xA1, TKey::keyShiftRight}, {0xA2, TKey::keyControlLeft},
    {0xA3, TKey::keyControlRight}, {0xA4, TKey::keyAltLeft}, {0xA5, TKey::keyAltRight},
    {0xA6, TKey::keyBrowserBack}, {0xA7, TKey::keyBrowserForward},
    {0xA8, TKey::keyBrowserRefresh}, {0xA9, TKey::keyBrowserStop},
    {0xAA, TKey::keyBrowserSearch}, {0xAB, TKey::keyBrowserFavorites},
    {0xAC, TKey::keyBrowserHome}, {0xAD, TKey::keyVolumeMute}, {0xAE, TKey::keyVolumeDown},
    {0xAF, TKey::keyVolumeUp}, {0xB0, TKey::keyMediaNext}, {0xB1, TKey::keyMediaPrevious},
    {0xB2, TKey::keyMediaStop}, {0xB3, TKey::keyMediaPlay}, {0xB4, TKey::keyLaunchMail},
    {0xB5, TKey::keyLaunchMedia}, {0xB6, TKey::keyLaunchApp1}, {0xB7, TKey::keyLaunchApp2},
    {0xBA, TKey::keySemicolon}, {0xBB, TKey::keyEqual}, {0xBC, TKey::keyComma},
    {0xBD, TKey::keyMinus}, {0xBE, TKey::keyPeriod}, {0xBF, TKey::keySlash},
    {0xC0, TKey::keyGrave}, {0xDB, TKey::keyBracketLeft}, {0xDC, TKey::keyBackslash},
    {0xDD, TKey::keyBracketRight}, {0xDE, TKey::keyApostrophe}, {0xE2, TKey::keyLess},
};

// Relies on TKey numbering each run consecutively, in the order of the virtual-key codes; an
// enumerator inserted inside a run would shift the keys after it.
TKey Offset(TKey AFirst, std::uint32_t AStep) {
  return static_cast<TKey>(static_cast<std::uint16_t>(AFirst) + AStep);
}

}  // namespace

TKey KeyFromVk(std::uint32_t AVk) {
  // With the high bits masked off, 0x10041 gives the same key as 0x41.
  const std::uint32_t Vk = AVk & 0xFFFFu;
  if (Vk >= 0x30 && Vk <= 0x39) return Offset(TKey::key0, Vk - 0x30);
  if (Vk >= 0x41 && Vk <= 0x5A) return Offset(TKey::keyA, Vk - 0x41);
  if (Vk >= 0x60 && Vk <= 0x69) return Offset(TKey::keyNumpad0, Vk - 0x60);
  // 24 codes, F1 to F24: 0x7B lies 0x0B steps past keyF1, which is F12.
  if (Vk >= 0x70 && Vk <= 0x87) return Offset(TKey::keyF1, Vk - 0x70);
  for (const TVkKey& Entry : NamedKeys)
    if (Entry.Vk == Vk) return Entry.Key;
  return TKey::keyNone;
}

// Each bit is tested by itself, so no equal numbering is assumed: 0x0006 becomes kmControl |
// kmShift.
TKeyModifiers ModifiersFromHotkeyFlags(std::uint32_t AModifiers) {
  TKeyModifiers Result = 0;
  if (AModifiers & MOD_ALT) Result |= kmAlt;
  if (AModifiers & MOD_CONTROL) Result |= kmControl;
  if (AModifiers & MOD_SHIFT) Result |= kmShift;
  if (AModifiers & MOD_WIN) Result |= kmMeta;
  return Result;
}
