#pragma once
#include "platform/TKey.h"

// The X key symbol that stands for a key: letters, digits, function keys,
// the editing and cursor keys, the numeric pad, punctuation (US layout
// positions) and the common media keys. 0 for keyNone and for values that
// name no key.
unsigned long X11KeysymFor(TKey AKey);
