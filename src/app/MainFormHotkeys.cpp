// The three global hotkeys: their registration from the stored codes, and
// what each one does.
#include <QRadioButton>

#include "app/MainForm.h"
#include "hotkeys/HotkeyCodes.h"
#include "i18n/Translation.h"
#include "platform/THotkeyStatus.h"

namespace {

// Turns a stored virtual-key code and its MOD_ flags into the key and modifiers the platform
// registers: 0x53 with MOD_CONTROL | MOD_SHIFT becomes Ctrl+Shift+S.
TKeyCombination CombinationOf(const THotkeyData& AHotkey) {
  return {KeyFromVk(AHotkey.Vk), ModifiersFromHotkeyFlags(AHotkey.Modifiers)};
}

}  // namespace

// Runs twice at startup when a settings file exists: FormCreate registers the defaults, then
// LoadSettings calls again with the loaded codes. Unregistering first frees the ids for the new
// combinations.
void TFrmMain::RegisterHotkeys() {
  UnregisterHotkeys();
  FStartHotkeyID = StartHotkeyId;
  FStpHotkeyID = StopHotkeyId;
  FStartMacrosHotkeyID = StartMacrosHotkeyId;
  // A refused combination simply never fires; nothing is reported.
  FPlatform.Hotkeys.Register(FStartHotkeyID, CombinationOf(FStartHK));
  FPlatform.Hotkeys.Register(FStpHotkeyID, CombinationOf(FStpHK));
  FPlatform.Hotkeys.Register(FStartMacrosHotkeyID, CombinationOf(FStartMacrosHK));
}

void TFrmMain::UnregisterHotkeys() {
  // The ids are 0 until the first registration, so that first call has nothing to release.
  for (int Id : {FStartHotkeyID, FStpHotkeyID, FStartMacrosHotkeyID})
    if (Id != 0) FPlatform.Hotkeys.Unregister(Id);
}

QString TFrmMain::HotkeyToText(std::uint32_t AVk, std::uint32_t AModifiers) const {
  // The leading :: reaches the free function; without it the name would find this two-argument
  // member and not compile.
  return ::HotkeyToText(AVk, AModifiers, FPlatform.KeyNames);
}

void TFrmMain::WMHotKey(int AId) {
  if (AId == FStartHotkeyID) {
    // Ignored while recording, so a session cannot start in the middle of one.
    if (!IsRecording()) StartClicking();
  } else if (AId == FStpHotkeyID) {
    // Recording is tested first, so Stop ends it before any click session is considered.
    if (IsRecording())
      StopRecording(Translate(QStringLiteral("Recording stopped by hotkey.")));
    else if (rbMacros->isChecked())
      StopClicking(Translate(QStringLiteral("Stopped by hotkey. Runs done: ")) +
                   QString::number(ClicksDone()));
    else
      StopClicking(Translate(QStringLiteral("Stopped by hotkey. Clicks done: ")) +
                   QString::number(ClicksDone()));
  } else if (AId == FStartMacrosHotkeyID) {
    // Cuts the countdown short; outside a countdown this hotkey does nothing.
    if (IsWaitingForRecordStart()) BeginRecording();
  }
}

QString TFrmMain::HotkeyLineText() const {
  // Without global hotkeys a desktop shortcut is the way to start and stop.
  const auto* Status = dynamic_cast<const THotkeyStatus*>(&FPlatform.Hotkeys);
  // Status is null when the hotkey service does not implement THotkeyStatus; the ordinary line is
  // then shown.
  if (Status && Status->HotkeyState() == THotkeyStatus::hsUnavailable)
    return FormatText(Translate(QStringLiteral("Bind a desktop shortcut to: %s")),
                      {QStringLiteral("kivo-autoclicker --toggle")});
  return FormatText(
      Translate(QString::fromUtf8("Hotkeys \u2014 Start: %s  |  Stop: %s")),
      {HotkeyToText(FStartHK.Vk, FStartHK.Modifiers), HotkeyToText(FStpHK.Vk, FStpHK.Modifiers)});
}
