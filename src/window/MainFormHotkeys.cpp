// The three global hotkeys as the window's operations (the set, its
// registration and its line are window/THotkeyPanel.cpp), and carrying out
// what they and the remote commands ask for (the intents that
// window/TIntentController.cpp decides).
#include <QRadioButton>

#include "i18n/Translation.h"
#include "platform/THotkeyStatus.h"
#include "window/MainForm.h"

void TFrmMain::RegisterHotkeys() { FHotkeys->Register(); }

void TFrmMain::btnHotkeysClick() { FHotkeys->Edit(); }

bool TFrmMain::ApplyHotkeys(const THotkeySet& ASet, THotkeyMode AStartMode) {
  return FHotkeys->Apply(ASet, AStartMode);
}

void TFrmMain::UnregisterHotkeys() { FHotkeys->Unregister(); }

QString TFrmMain::HotkeyToText(std::uint32_t AVk, std::uint32_t AModifiers) const {
  return FHotkeys->KeyText(AVk, AModifiers);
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
  State.StartMode = FHotkeys->StartMode();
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

QString TFrmMain::HotkeyLineText() const { return FHotkeys->LineText(); }

void TFrmMain::ShowHotkeyStatus() { FHotkeys->ShowStatus(); }

QString TFrmMain::StopTriggerText() const { return FHotkeys->StopTriggerText(); }
