#pragma once
#include <cstdint>

#include "platform/TKeyCode.h"

// Key places as Windows set-1 scan codes, both ways. Free of <windows.h>, so
// the table is checked on every host.

// A scan code as key messages, the low-level keyboard hook and SendInput
// carry it: the code, and whether the keyboard sent the E0 prefix before it.
struct TScanCode {
  std::uint8_t Code = 0;  // 0: no key
  bool Extended = false;
  bool operator==(const TScanCode&) const = default;
};

// The scan code Windows reports for the key at a place; {0, false} for a
// place no PC keyboard has. Num Lock and Pause come as Windows reports them
// (E0 45 and 45), which is not what the keyboard sends (45 and E1 1D 45).
TScanCode ScanCodeFromKeyCode(TKeyCode AKey);

// The place of a reported scan code; 0 for a code that names no key (the
// E0 2A and E0 36 that keyboards send around some keys among them).
// Alt+Print (54) is Print, Ctrl+Pause (E0 46) is Pause.
TKeyCode KeyCodeFromScanCode(TScanCode AScan);
