// The click session as the window shows it: the options read from the
// controls, the buttons, the status line and the stop texts.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "i18n/Translation.h"
#include "macros/RecordedMacro.h"
#include "widgets/TSpinEdit.h"
#include "window/MainForm.h"
#include "window/TAdditionalPanel.h"
#include "window/TClickOptionsPanel.h"

std::int32_t TFrmMain::GetIntervalMs() const { return FClickOptions->IntervalMs(); }

TClickOptions TFrmMain::ReadClickOptions() const {
  TClickOptions Options;
  FClickOptions->ReadInto(Options);
  FTarget.ReadTargetInto(Options);
  ReadSpreadOptions(Options);
  return Options;
}

void TFrmMain::PushClickOptions() {
  if (FSession && FSession->IsRunning()) FSession->SetOptions(ReadClickOptions());
}

QString TFrmMain::RunningText() const {
  return FormatText(Translate(QStringLiteral("Running... Press %s to stop")),
                    {StopTriggerText()});
}

void TFrmMain::StartClicking() {
  if (FSession->IsRunning() || FRecorder->State() != TRecorderState::rsIdle) return;
  if (FTarget.rbMacros->isChecked() && SelectedMacro() == nullptr) {
    FPlatform.Dialogs.MessageDlg(Translate(QStringLiteral("Please select a macro to play back.")),
                                 TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
    return;
  }
  // A key chosen but not captured: a click of the mouse button instead
  // would be a surprise.
  if (!FTarget.rbMacros->isChecked() && ClickKeyMissing()) {
    FPlatform.Dialogs.MessageDlg(
        Translate(QStringLiteral("Please choose the key to press first.")),
        TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
    return;
  }
  if (!FTarget.rbMacros->isChecked() && ClickKeyIsHotkey()) {
    FPlatform.Dialogs.MessageDlg(
        Translate(QStringLiteral("The key to press is one of the hotkeys: choose another key.")),
        TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
    return;
  }
  if (AwaitInputAccess()) return;
  FSessionButtons->ShowRunning(true);
  // Asked once the desktop has answered: only then is it known whether it
  // lets us have its keyboard. The clicking goes on either way.
  const TClickOptions Options = ReadClickOptions();
  const bool WantsKeys = FTarget.rbMacros->isChecked() ? MacroHoldsKeys(*SelectedMacro())
                                                       : Options.Key.Key != TKey::keyNone;
  SetStatus(WantsKeys && !FInputTap->SendsKeys()
                ? Translate(QStringLiteral(
                      "This desktop lets the program use the mouse only: keys are not sent."))
                : Translate(QStringLiteral("Started")));
  if (FAdditional->MinimizeToTrayOnStart())
    HideToTray();
  else
    EnterCompactUi(RunningText());
  FSession->SetOptions(Options);
  FSession->Start();
  ArmFailsafe();
}

void TFrmMain::StopClicking(const QString& AText) {
  // Every stop (button, hotkey, remote command, closing) ends a wait for the
  // desktop's consent too.
  if (CancelInputWait()) return;
  if (!FSession->IsRunning()) return;
  FFailsafe->Disarm();
  FIntents.SetHeld(false);
  FPlayer->Stop();
  FSession->Stop();
  // The releases reach the desktop before our window may take the focus:
  // else the key up goes to us, not to the program that had the key down.
  FRunner.Settle();
  FSessionButtons->ShowRunning(false);
  SetStatus(AText);
  if (IsCompactUiActive() && FRecorder->State() == TRecorderState::rsIdle) LeaveCompactUi();
  FHiddenForMacroPlayback = false;
  // A window the tray fallback only minimised counts as hidden too.
  if (!isVisible() || isMinimized()) RestoreFromTray();
}

void TFrmMain::btnStartClick() { StartClicking(); }

void TFrmMain::btnStopClick() {
  const QString Text = FTarget.rbMacros->isChecked()
                           ? QStringLiteral("Stopped by button. Runs done: ")
                           : QStringLiteral("Stopped by button. Clicks done: ");
  StopClicking(Translate(Text) + QString::number(FSession->ClicksDone()));
}
