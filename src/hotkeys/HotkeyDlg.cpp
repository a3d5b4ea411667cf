#include "hotkeys/HotkeyDlg.h"

#include "platform/TKeyNames.h"

QString HotkeyToText(std::uint32_t, std::uint32_t, TKeyNames&) { return QString(); }
