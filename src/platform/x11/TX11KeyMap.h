#pragma once
#include <cstdint>

// The X key symbol that stands for a Windows virtual-key code: letters,
// digits, function keys, the editing and cursor keys, the numeric pad,
// punctuation (US layout positions) and the common media keys. 0 for a code
// with no counterpart; only the low 16 bits count, as on Windows.
unsigned long X11KeysymForVk(std::uint32_t AVk);
