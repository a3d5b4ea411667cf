#pragma once
#include "platform/TKey.h"
#include "platform/TKeyCode.h"

// Our keys by their place on a standard keyboard, both ways: how a key
// chosen by name is pressed, and how a recorded key is named.

// The place of a key; 0 for keyNone and for the mouse-button triggers.
TKeyCode KeyCodeFromKey(TKey AKey);
// The key at a place; keyNone for a place that names no key we know.
TKey KeyFromKeyCode(TKeyCode ACode);
// The places of the modifier keys of AModifiers, in press order (Control,
// Alt, Shift, Meta; the left-hand keys).
int KeyCodesOfModifiers(TKeyModifiers AModifiers, TKeyCode (&ACodes)[4]);
