#pragma once
#include "platform/TKey.h"

// The Windows virtual-key code of a key; 0 for keyNone.
unsigned VirtualKeyOf(TKey AKey);
// Whether the key's scan code carries the extended-key prefix (E0), which
// GetKeyNameTextW needs to tell, say, Insert from numeric-pad 0.
bool IsExtendedVirtualKey(unsigned AVirtualKey);
// RegisterHotKey's MOD_* bits of our modifiers.
unsigned HotkeyModifiersOf(TKeyModifiers AModifiers);
