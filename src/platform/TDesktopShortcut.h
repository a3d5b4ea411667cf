#pragma once
#include <QString>

// A hotkey as a desktop that assigns the keys itself asks for it: the
// program's hotkey id, a stable name the desktop remembers it by, and what
// it does, in the user's language.
struct TDesktopShortcut {
  int Id = 0;
  QString Name;
  QString Description;
};
