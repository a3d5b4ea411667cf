#include "platform/x11/TX11KeyNames.h"

#include "platform/x11/TX11Connection.h"
#include "platform/x11/TX11KeyMap.h"

// X11 last: its macros (None, Bool, Status) break Qt headers.
#include <X11/Xlib.h>

QString TX11KeyNames::KeyName(TKey AKey) {
  const KeySym Sym = X11KeysymFor(AKey);
  if (Sym == 0 || FConnection.IsLost()) return QString();
  // No key on this keyboard: no name, as the layout could not type it.
  if (XKeysymToKeycode(FConnection.Handle(), Sym) == 0) return QString();
  const char* Name = XKeysymToString(Sym);
  return Name ? QString::fromLatin1(Name) : QString();
}

TKeyCode TX11KeyNames::KeyCodeOf(TKey AKey) {
  const KeySym Sym = X11KeysymFor(AKey);
  if (Sym == 0 || FConnection.IsLost()) return 0;
  // X key codes are the places plus 8.
  const KeyCode Code = XKeysymToKeycode(FConnection.Handle(), Sym);
  return Code > 8 ? TKeyCode(Code - 8) : 0;
}
