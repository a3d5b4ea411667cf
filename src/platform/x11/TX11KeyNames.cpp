#include "platform/x11/TX11KeyNames.h"

#include "platform/x11/TX11Connection.h"
#include "platform/x11/TX11KeyMap.h"

// X11 last: its macros (None, Bool, Status) break Qt headers.
#include <X11/Xlib.h>

QString TX11KeyNames::KeyName(std::uint32_t AVk) {
  if ((AVk & 0xFFFF) > 0xFF) return QString();
  const KeySym Sym = X11KeysymForVk(AVk);
  if (Sym == 0) return QString();
  // No key on this keyboard: no name, as with a virtual key without a scan code.
  if (XKeysymToKeycode(FConnection.Handle(), Sym) == 0) return QString();
  const char* Name = XKeysymToString(Sym);
  return Name ? QString::fromLatin1(Name) : QString();
}
