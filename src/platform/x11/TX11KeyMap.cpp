/*
 * Turns a key into an X key symbol in two steps: by arithmetic for the runs where keys and keysyms
 * count up together, then by a search through a table of single pairs. X11KeysymFor is the way in;
 * it tries the runs one after another through InRange and takes the first answer that is not 0.
 * Zero means no match in both steps and in the final result. Nothing here keeps state or talks to
 * the X server.
 */
#include "platform/x11/TX11KeyMap.h"

#include <cstdint>

// X11 last: its macros (None, Bool, Status) break Qt headers.
#include <X11/XF86keysym.h>
#include <X11/keysym.h>

namespace {

// One row of the table searched when a key lies in none of the runs.
struct TKeyKeysym {
  TKey Key;
  unsigned long Keysym;
};

// A key that stands for both of a pair (Shift, Control, Alt) takes the left
// one; Print and PrintScreen are one key on X.
constexpr TKeyKeysym NamedKeys[] = {
    {TKey::keyBreak, XK_Break},
    {TKey::keyBackspace, XK_BackSpace},
    {TKey::keyTab, XK_Tab},
    {TKey::keyClear, XK_Clear},
    {TKey::keyReturn, XK_Return},
    {TKey::keyShift, XK_Shift_L},
    {TKey::keyControl, XK_Control_L},
    {TKey::keyAlt, XK_Alt_L},
    {TKey::keyPause, XK_Pause},
    {TKey::keyCapsLock, XK_Caps_Lock},
    {TKey::keyEscape, XK_Escape},
    {TKey::keySpace, XK_space},
    {TKey::keyPageUp, XK_Prior},
    {TKey::keyPageDown, XK_Next},
    {TKey::keyEnd, XK_End},
    {TKey::keyHome, XK_Home},
    {TKey::keyLeft, XK_Left},
    {TKey::keyUp, XK_Up},
    {TKey::keyRight, XK_Right},
    {TKey::keyDown, XK_Down},
    {TKey::keySelect, XK_Select},
    {TKey::keyPrint, XK_Print},
    {TKey::keyExecute, XK_Execute},
    {TKey::keyPrintScreen, XK_Print},
    {TKey::keyInsert, XK_Insert},
    {TKey::keyDelete, XK_Delete},
    {TKey::keyHelp, XK_Help},
    {TKey::keySuperLeft, XK_Super_L},
    {TKey::keySuperRight, XK_Super_R},
    {TKey::keyMenu, XK_Menu},
    {TKey::keySleep, XF86XK_Sleep},
    {TKey::keyMultiply, XK_KP_Multiply},
    {TKey::keyAdd, XK_KP_Add},
    {TKey::keySeparator, XK_KP_Separator},
    {TKey::keySubtract, XK_KP_Subtract},
    {TKey::keyDecimal, XK_KP_Decimal},
    {TKey::keyDivide, XK_KP_Divide},
    {TKey::keyNumLock, XK_Num_Lock},
    {TKey::keyScrollLock, XK_Scroll_Lock},
    {TKey::keyShiftLeft, XK_Shift_L},
    {TKey::keyShiftRight, XK_Shift_R},
    {TKey::keyControlLeft, XK_Control_L},
    {TKey::keyControlRight, XK_Control_R},
    {TKey::keyAltLeft, XK_Alt_L},
    {TKey::keyAltRight, XK_Alt_R},
    {TKey::keyBrowserBack, XF86XK_Back},
    {TKey::keyBrowserForward, XF86XK_Forward},
    {TKey::keyBrowserRefresh, XF86XK_Refresh},
    {TKey::keyBrowserStop, XF86XK_Stop},
    {TKey::keyBrowserSearch, XF86XK_Search},
    {TKey::keyBrowserFavorites, XF86XK_Favorites},
    {TKey::keyBrowserHome, XF86XK_HomePage},
    {TKey::keyVolumeMute, XF86XK_AudioMute},
    {TKey::keyVolumeDown, XF86XK_AudioLowerVolume},
    {TKey::keyVolumeUp, XF86XK_AudioRaiseVolume},
    {TKey::keyMediaNext, XF86XK_AudioNext},
    {TKey::keyMediaPrevious, XF86XK_AudioPrev},
    {TKey::keyMediaStop, XF86XK_AudioStop},
    {TKey::keyMediaPlay, XF86XK_AudioPlay},
    {TKey::keyLaunchMail, XF86XK_Mail},
    {TKey::keyLaunchMedia, XF86XK_AudioMedia},
    {TKey::keyLaunchApp1, XF86XK_Launch0},
    {TKey::keyLaunchApp2, XF86XK_Launch1},
    {TKey::keySemicolon, XK_semicolon},
    {TKey::keyEqual, XK_equal},
    {TKey::keyComma, XK_comma},
    {TKey::keyMinus, XK_minus},
    {TKey::keyPeriod, XK_period},
    {TKey::keySlash, XK_slash},
    {TKey::keyGrave, XK_grave},
    {TKey::keyBracketLeft, XK_bracketleft},
    {TKey::keyBackslash, XK_backslash},
    {TKey::keyBracketRight, XK_bracketright},
    {TKey::keyApostrophe, XK_apostrophe},
    {TKey::keyLess, XK_less},
};

// The keysym of a key in one of the contiguous ranges, or 0.
unsigned long InRange(TKey AKey, TKey AFirst, TKey ALast, unsigned long AFirstKeysym) {
  const auto Key = static_cast<std::uint16_t>(AKey);
  const auto First = static_cast<std::uint16_t>(AFirst);
  // Both ends belong to the range. Turning smaller keys away here also keeps the difference below
  // from going negative, which would wrap when added to the unsigned long.
  if (Key < First || Key > static_cast<std::uint16_t>(ALast)) return 0;
  // Right only while TKey numbers the range in the keysyms' own order without gaps: keyC lies 2
  // past keyA, so XK_a (0x61) gives 0x63, XK_c.
  return AFirstKeysym + (Key - First);
}

}  // namespace

unsigned long X11KeysymFor(TKey AKey) {
  // 0 can stand for a miss because the ranges start from keysyms above 0: key0 itself gives XK_0,
  // 0x30.
  if (unsigned long Sym = InRange(AKey, TKey::key0, TKey::key9, XK_0)) return Sym;
  // The unshifted symbol is the one in the keymap's first column.
  if (unsigned long Sym = InRange(AKey, TKey::keyA, TKey::keyZ, XK_a)) return Sym;
  if (unsigned long Sym = InRange(AKey, TKey::keyNumpad0, TKey::keyNumpad9, XK_KP_0)) return Sym;
  // keyF24 lies 23 past keyF1, so 0xffbe becomes 0xffd5, XK_F24.
  if (unsigned long Sym = InRange(AKey, TKey::keyF1, TKey::keyF24, XK_F1)) return Sym;
  // Searched by key, so two rows may share a keysym: keyShift and keyShiftLeft both give
  // XK_Shift_L. With two rows for one key the first would win.
  for (const TKeyKeysym& Entry : NamedKeys)
    if (Entry.Key == AKey) return Entry.Keysym;
  // TX11KeyNames tests for this 0 before it asks the server about the symbol.
  return 0;
}
