// Registration and dispatch of the three global hotkeys.
#include <QRadioButton>

#include "app/MainForm.h"
#include "i18n/Translation.h"

// Drops the earlier registrations first, so it can run again after a hotkey has changed. The
// identifiers stored here are the ones WMHotKey compares with.
void TFrmMain::RegisterHotkeys() {
  UnregisterHotkeys();
  FStartHotkeyID = StartHotkeyId;
  FStpHotkeyID = StopHotkeyId;
  FStartMacrosHotkeyID = StartMacrosHotkeyId;
  // A refused combination simply never fires; nothing is reported.
  FPlatform.Hotkeys.Register(FStartHotkeyID, FStartHK.Modifiers | MOD_NOREPEAT, FStartHK.Vk);
  // MOD_NOREPEAT asks that a held key does not fire again on auto-repeat.
  FPlatform.Hotkeys.Register(FStpHotkeyID, FStpHK.Modifiers | MOD_NOREPEAT, FStpHK.Vk);
  FPlatform.Hotkeys.Register(FStartMacrosHotkeyID, FStartMacrosHK.Modifiers | MOD_NOREPEAT,
                             FStartMacrosHK.Vk);
}

void TFrmMain::UnregisterHotkeys() {
  // An identifier of 0 is skipped. The fields are not reset, so a second call unregisters the same
  // identifiers again.
  for (int Id : {FStartHotkeyID, FStpHotkeyID, FStartMacrosHotkeyID})
    if (Id != 0) FPlatform.Hotkeys.Unregister(Id);
}

QString TFrmMain::HotkeyToText(std::uint32_t AVk, std::uint32_t AModifiers) const {
  // The leading :: is needed: inside the class the two-argument member hides the free function.
  return ::HotkeyToText(AVk, AModifiers, FPlatform.KeyNames);
}

void TFrmMain::WMHotKey(int AId) {
  if (AId == FStartHotkeyID) {
    if (!FRecording) StartClicking();
  } else if (AId == FStpHotkeyID) {
    // Recording is tested first, so during one this hotkey ends the recording and leaves
    // StopClicking uncalled.
    if (FRecording)
      StopRecording(Translate(QStringLiteral("Recording stopped by hotkey.")));
    else if (rbMacros->isChecked())
      StopClicking(Translate(QStringLiteral("Stopped by hotkey. Runs done: ")) +
                   QString::number(FClicksDone));
    else
      StopClicking(Translate(QStringLiteral("Stopped by hotkey. Clicks done: ")) +
                   QString::number(FClicksDone));
  } else if (AId == FStartMacrosHotkeyID) {
    // Does nothing unless the form is waiting for a recording to start.
    if (FWaitingForRecordStart) BeginRecording();
  }
}

QString TFrmMain::HotkeyLineText() const {
  return FormatText(Translate(QString::fromUtf8("Hotkeys \u2014 Start: %s  |  Stop: %s")),
                    {HotkeyToText(FStartHK.Vk, FStartHK.Modifiers),
                     HotkeyToText(FStpHK.Vk, FStpHK.Modifiers)});
}
