#pragma once
// The three hotkeys as a desktop that assigns keys itself is asked for them:
// stable names ("start", "stop", "record") and descriptions in the current
// language. For the hotkey backend that main picks where the program cannot
// grab keys.
#include <vector>

#include "platform/TDesktopShortcut.h"

std::vector<TDesktopShortcut> DesktopShortcuts();
