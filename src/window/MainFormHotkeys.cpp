// The three global hotkeys: their registration from the stored codes, and
// carrying out what they and the remote commands ask for (the intents that
// window/TIntentController.cpp decides).
#include <QLabel>
#include <QRadioButton>

#include "i18n/Translation.h"
#include "platform/THotkeyStatus.h"
#include "platform/keycodes/VirtualKeyCodes.h"
#include "window/MainForm.h"

namespace {

// What a desktop shortcut runs when the program cannot have its own keys.
constexpr const char* RemoteToggleCommand = "kivo-autoclicker --toggle";

TKeyCombination CombinationOf(const THotkeyData& AHotkey) {
  return {KeyFromVk(AHotkey.Vk), ModifiersFromHotkeyFlags(AHotkey.Modifiers)};
}

}  // namespace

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

void TFrmMain::btnHotkeysClick() {
  QString Note;
  if (HotkeyStatus())
    Note = FormatText(Translate(QStringLiteral(
                          "This desktop assigns the shortcuts itself: change them in its "
                          "keyboard settings, or bind a desktop shortcut to: %s")),
                      {QString::fromLatin1(RemoteToggleCommand)});
  THotkeyEditor Editor(
      {FStartHK, FStpHK, FStartMacrosHK}, FPlatform.KeyNames,
      [this, Desktop = !Note.isEmpty()](const THotkeySet& ASet, THotkeyMode AMode) {
        // Where the desktop assigns the keys only the mode is ours.
        if (!Desktop) return ApplyHotkeys(ASet, AMode);
        FStartMode = AMode;
        SaveSettings();
        return true;
      },
      Note, this, FStartMode, FPlatform.Hotkeys.ReportsReleases(),
      FPlatform.Hotkeys.WatchesMouseButtons());
  Editor.exec();
}

bool TFrmMain::ApplyHotkeys(const THotkeySet& ASet, THotkeyMode AStartMode) {
  const auto Text = [this](const THotkeyData& AHotkey) {
    return HotkeyToText(AHotkey.Vk, AHotkey.Modifiers);
  };
  const auto Refuse = [this](const QString& AText) {
    FPlatform.Dialogs.MessageDlg(AText, TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
    return false;
  };
  for (std::size_t I = 0; I < ASet.size(); ++I)
    for (std::size_t J = I + 1; J < ASet.size(); ++J)
      if (ASet[I].Vk != 0 && CombinationOf(ASet[I]) == CombinationOf(ASet[J]))
        return Refuse(FormatText(Translate(QStringLiteral("%s is set for two actions.")),
                                 {Text(ASet[I])}));

  const int Ids[] = {StartHotkeyId, StopHotkeyId, StartMacrosHotkeyId};
  UnregisterHotkeys();
  for (std::size_t I = 0; I < ASet.size(); ++I) {
    if (ASet[I].Vk == 0) continue;  // cleared: no key for this action
    if (FPlatform.Hotkeys.Register(Ids[I], CombinationOf(ASet[I]))) continue;
    // The whole set or none of it: the previous one comes back.
    for (std::size_t J = 0; J < I; ++J)
      if (ASet[J].Vk != 0) FPlatform.Hotkeys.Unregister(Ids[J]);
    RegisterHotkeys();
    return Refuse(FormatText(
        Translate(QStringLiteral("%s cannot be registered: another program is using it.")),
        {Text(ASet[I])}));
  }
  FStartHK = ASet[haStart];
  FStpHK = ASet[haStop];
  FStartMacrosHK = ASet[haRecord];
  FStartMode = AStartMode;
  FStartHotkeyID = StartHotkeyId;
  FStpHotkeyID = StopHotkeyId;
  FStartMacrosHotkeyID = StartMacrosHotkeyId;
  lblHotkeys->setText(HotkeyLineText());
  SaveSettings();
  return true;
}

void TFrmMain::UnregisterHotkeys() {
  for (int Id : {FStartHotkeyID, FStpHotkeyID, FStartMacrosHotkeyID})
    if (Id != 0) FPlatform.Hotkeys.Unregister(Id);
}

QString TFrmMain::HotkeyToText(std::uint32_t AVk, std::uint32_t AModifiers) const {
  // A hotkey cleared in the editor.
  if (AVk == 0) return Translate(QStringLiteral("None"));
  return ::HotkeyToText(AVk, AModifiers, FPlatform.KeyNames);
}

void TFrmMain::WMHotKey(int AId) { CarryOut(FIntents.HotkeyPressed(AId, IntentState())); }

void TFrmMain::HotkeyReleased(int AId) { CarryOut(FIntents.HotkeyReleased(AId, IntentState())); }

void TFrmMain::RemoteCommand(TRemoteCommand ACommand) {
  RunGuarded([this, ACommand] { CarryOut(FIntents.Command(ACommand, IntentState())); });
}

TIntentState TFrmMain::IntentState() const {
  TIntentState State;
  State.Running = IsRunning();
  State.WaitingForInput = IsWaitingForInput();
  State.Recording = IsRecording();
  State.RecordCountdown = IsWaitingForRecordStart();
  State.StartMode = FStartMode;
  State.ReportsReleases = FPlatform.Hotkeys.ReportsReleases();
  return State;
}

void TFrmMain::CarryOut(TIntent AIntent) {
  switch (AIntent) {
    case TIntent::inNone:
      break;
    case TIntent::inStart:
    case TIntent::inStartHeld:
      StartClicking();
      // Held only when it started: a start waiting for consent holds nothing.
      FIntents.SetHeld(AIntent == TIntent::inStartHeld && IsRunning());
      break;
    case TIntent::inStop:
      // A pick counting down never comes with a session or a recording.
      if (IsPicking()) FPick->Cancel();
      if (IsRecording())
        StopRecording(Translate(QStringLiteral("Recording stopped by hotkey.")));
      else if (FTarget.rbMacros->isChecked())
        StopClicking(Translate(QStringLiteral("Stopped by hotkey. Runs done: ")) +
                     QString::number(ClicksDone()));
      else
        StopClicking(Translate(QStringLiteral("Stopped by hotkey. Clicks done: ")) +
                     QString::number(ClicksDone()));
      break;
    case TIntent::inBeginRecording:
      BeginRecording();
      break;
    case TIntent::inRecordNow:
      // Create, then at once what the record-start hotkey does.
      btnCreateMacrosClick();
      if (IsWaitingForRecordStart()) BeginRecording();
      break;
    case TIntent::inActivate:
      RestoreFromTray();
      break;
  }
}

THotkeyStatus* TFrmMain::HotkeyStatus() const {
  return FPlatform.HotkeyStatus;
}

QString TFrmMain::HotkeyLineText() const {
  const THotkeyStatus* Status = HotkeyStatus();
  if (!Status)
    return FormatText(Translate(QString::fromUtf8("Hotkeys \u2014 Start: %s  |  Stop: %s")),
                      {HotkeyToText(FStartHK.Vk, FStartHK.Modifiers),
                       HotkeyToText(FStpHK.Vk, FStpHK.Modifiers)});
  switch (Status->HotkeyState()) {
    case THotkeyStatus::hsPending:
      return Translate(QStringLiteral("Asking the desktop for shortcuts..."));
    case THotkeyStatus::hsBound: {
      const auto Assigned = [Status](int AId) {
        const QString Trigger = Status->AssignedTrigger(AId);
        return Trigger.isEmpty() ? Translate(QStringLiteral("not assigned")) : Trigger;
      };
      return FormatText(
          Translate(QString::fromUtf8("Shortcuts from the desktop \u2014 Start: %s  |  Stop: %s")),
          {Assigned(StartHotkeyId), Assigned(StopHotkeyId)});
    }
    case THotkeyStatus::hsRefused:
    case THotkeyStatus::hsUnavailable:
      break;
  }
  return FormatText(Translate(QStringLiteral("Bind a desktop shortcut to: %s")),
                    {QString::fromLatin1(RemoteToggleCommand)});
}

void TFrmMain::ShowHotkeyStatus() {
  const THotkeyStatus* Status = HotkeyStatus();
  if (!Status) return;
  lblHotkeys->setText(HotkeyLineText());
  const THotkeyStatus::TState State = Status->HotkeyState();
  // The status line tells once, when the shortcuts are lost.
  if (State == FShownHotkeyState) return;
  FShownHotkeyState = State;
  const QStringList Command{QString::fromLatin1(RemoteToggleCommand)};
  if (State == THotkeyStatus::hsRefused)
    SetStatus(FormatText(
        Translate(QStringLiteral("The desktop did not grant the shortcuts. Bind a desktop shortcut to: %s")),
        Command));
  else if (State == THotkeyStatus::hsUnavailable)
    SetStatus(FormatText(
        Translate(QStringLiteral("This desktop offers no global shortcuts. Bind a desktop shortcut to: %s")),
        Command));
}

QString TFrmMain::StopTriggerText() const {
  // The desktop's own trigger where it assigns the keys: the stored one may
  // do nothing there.
  const THotkeyStatus* Status = HotkeyStatus();
  if (!Status) return HotkeyToText(FStpHK.Vk, FStpHK.Modifiers);
  const QString Trigger =
      Status->HotkeyState() == THotkeyStatus::hsBound ? Status->AssignedTrigger(StopHotkeyId)
                                                       : QString();
  return Trigger.isEmpty() ? QString::fromLatin1(RemoteToggleCommand) : Trigger;
}
