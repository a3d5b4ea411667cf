#include "platform/keycodes/KeyPlaces.h"

// Filled in by the key table's own change; until then no key has a place.
TKeyCode KeyCodeFromKey(TKey AKey) {
  (void)AKey;
  return 0;
}

TKey KeyFromKeyCode(TKeyCode ACode) {
  (void)ACode;
  return TKey::keyNone;
}

int KeyCodesOfModifiers(TKeyModifiers AModifiers, TKeyCode (&ACodes)[4]) {
  (void)AModifiers;
  (void)ACodes;
  return 0;
}
