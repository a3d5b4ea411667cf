// Registration and dispatch of the three global hotkeys.
#include "app/MainForm.h"

void TFrmMain::RegisterHotkeys() {}
void TFrmMain::UnregisterHotkeys() {}
QString TFrmMain::HotkeyToText(std::uint32_t AVk, std::uint32_t AModifiers) const {
  return ::HotkeyToText(AVk, AModifiers, FPlatform.KeyNames);
}
void TFrmMain::WMHotKey(int) {}
QString TFrmMain::HotkeyLineText() const { return QString(); }
