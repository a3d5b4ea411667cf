/*
 * Builds the three entries afresh on each call, pairing a hotkey id with a fixed name and a
 * description translated at that moment, so translations must be loaded first.
 */
#include "app/backends/DesktopShortcuts.h"

#include "i18n/Translation.h"
#include "window/MainForm.h"

std::vector<TDesktopShortcut> DesktopShortcuts() {
  return {
      {StartHotkeyId, QStringLiteral("start"),
       Translate(QStringLiteral("Start clicking or play the selected macro"))},
      {StopHotkeyId, QStringLiteral("stop"),
       Translate(QStringLiteral("Stop clicking, playback or recording"))},
      {StartMacrosHotkeyId, QStringLiteral("record"),
       Translate(QStringLiteral("Begin recording at once during the countdown"))},
  };
}
