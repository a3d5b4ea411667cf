#include "platform/win32/ScanCodes.h"

namespace {

// The main block, the function keys up to F12 and the numeric pad carry
// their scan code as their place (the Linux numbering grew from set 1).
constexpr TKeyCode KFirstPlain = 1;   // KEY_ESC
constexpr TKeyCode KLastPlain = 88;   // KEY_F12
constexpr TKeyCode KNotAKey = 84;     // a gap in the numbering: 54 is Alt+Print
constexpr TKeyCode KNumLock = 69;     // reported as E0 45, below

struct TPlace {
  TKeyCode Key;
  std::uint8_t Code;
  bool Extended;
};

// Every other place with a scan code, as Windows reports it.
constexpr TPlace KPlaces[] = {
    {69, 0x45, true},    // KEY_NUMLOCK
    {89, 0x73, false},   // KEY_RO
    {90, 0x78, false},   // KEY_KATAKANA
    {91, 0x77, false},   // KEY_HIRAGANA
    {92, 0x79, false},   // KEY_HENKAN
    {93, 0x70, false},   // KEY_KATAKANAHIRAGANA
    {94, 0x7B, false},   // KEY_MUHENKAN
    {96, 0x1C, true},    // KEY_KPENTER
    {97, 0x1D, true},    // KEY_RIGHTCTRL
    {98, 0x35, true},    // KEY_KPSLASH
    {99, 0x37, true},    // KEY_SYSRQ (Print)
    {100, 0x38, true},   // KEY_RIGHTALT
    {102, 0x47, true},   // KEY_HOME
    {103, 0x48, true},   // KEY_UP
    {104, 0x49, true},   // KEY_PAGEUP
    {105, 0x4B, true},   // KEY_LEFT
    {106, 0x4D, true},   // KEY_RIGHT
    {107, 0x4F, true},   // KEY_END
    {108, 0x50, true},   // KEY_DOWN
    {109, 0x51, true},   // KEY_PAGEDOWN
    {110, 0x52, true},   // KEY_INSERT
    {111, 0x53, true},   // KEY_DELETE
    {113, 0x20, true},   // KEY_MUTE
    {114, 0x2E, true},   // KEY_VOLUMEDOWN
    {115, 0x30, true},   // KEY_VOLUMEUP
    {116, 0x5E, true},   // KEY_POWER
    {117, 0x59, false},  // KEY_KPEQUAL
    {119, 0x45, false},  // KEY_PAUSE
    {121, 0x7E, false},  // KEY_KPCOMMA
    {122, 0x72, false},  // KEY_HANGEUL
    {123, 0x71, false},  // KEY_HANJA
    {124, 0x7D, false},  // KEY_YEN
    {125, 0x5B, true},   // KEY_LEFTMETA
    {126, 0x5C, true},   // KEY_RIGHTMETA
    {127, 0x5D, true},   // KEY_COMPOSE (the menu key)
    {128, 0x68, true},   // KEY_STOP (browser)
    {131, 0x08, true},   // KEY_UNDO
    {133, 0x18, true},   // KEY_COPY
    {135, 0x0A, true},   // KEY_PASTE
    {137, 0x17, true},   // KEY_CUT
    {138, 0x3B, true},   // KEY_HELP
    {140, 0x21, true},   // KEY_CALC
    {142, 0x5F, true},   // KEY_SLEEP
    {143, 0x63, true},   // KEY_WAKEUP
    {155, 0x6C, true},   // KEY_MAIL
    {156, 0x66, true},   // KEY_BOOKMARKS
    {157, 0x6B, true},   // KEY_COMPUTER
    {158, 0x6A, true},   // KEY_BACK
    {159, 0x69, true},   // KEY_FORWARD
    {161, 0x2C, true},   // KEY_EJECTCD
    {163, 0x19, true},   // KEY_NEXTSONG
    {164, 0x22, true},   // KEY_PLAYPAUSE
    {165, 0x10, true},   // KEY_PREVIOUSSONG
    {166, 0x24, true},   // KEY_STOPCD
    {171, 0x6D, true},   // KEY_CONFIG (media select)
    {172, 0x32, true},   // KEY_HOMEPAGE
    {173, 0x67, true},   // KEY_REFRESH
    {183, 0x64, false},  // KEY_F13
    {184, 0x65, false},  // KEY_F14
    {185, 0x66, false},  // KEY_F15
    {186, 0x67, false},  // KEY_F16
    {187, 0x68, false},  // KEY_F17
    {188, 0x69, false},  // KEY_F18
    {189, 0x6A, false},  // KEY_F19
    {190, 0x6B, false},  // KEY_F20
    {191, 0x6C, false},  // KEY_F21
    {192, 0x6D, false},  // KEY_F22
    {193, 0x6E, false},  // KEY_F23
    {194, 0x76, false},  // KEY_F24
};

// Codes that a key sends only together with a modifier: read, never sent.
constexpr TPlace KReadOnly[] = {
    {99, 0x54, false},   // Alt+Print
    {119, 0x46, true},   // Ctrl+Pause (Break)
};

bool IsPlain(TKeyCode AKey) {
  return AKey >= KFirstPlain && AKey <= KLastPlain && AKey != KNotAKey && AKey != KNumLock;
}

}  // namespace

TScanCode ScanCodeFromKeyCode(TKeyCode AKey) {
  if (IsPlain(AKey)) return {static_cast<std::uint8_t>(AKey), false};
  for (const TPlace& Place : KPlaces)
    if (Place.Key == AKey) return {Place.Code, Place.Extended};
  return {};
}

TKeyCode KeyCodeFromScanCode(TScanCode AScan) {
  for (const TPlace& Place : KPlaces)
    if (Place.Code == AScan.Code && Place.Extended == AScan.Extended) return Place.Key;
  for (const TPlace& Place : KReadOnly)
    if (Place.Code == AScan.Code && Place.Extended == AScan.Extended) return Place.Key;
  if (!AScan.Extended && IsPlain(AScan.Code)) return AScan.Code;
  return 0;
}
