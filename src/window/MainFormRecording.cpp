// Macro recording as the window shows it: the countdown and the recording
// in the compact window, the new macro in the list.
#include <QDateTime>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>

#include "i18n/Translation.h"
#include "platform/EKivoError.h"
#include "platform/keycodes/VirtualKeyCodes.h"
#include "window/MainForm.h"
#include "window/TMacroLibraryPanel.h"

void TFrmMain::btnCreateMacrosClick() { StartRecordCountdown(); }

void TFrmMain::StartRecordCountdown() {
  if (FSession->IsRunning()) return;
  // Taken afresh for each recording; the countdown says so.
  if (FRecorder->State() == TRecorderState::rsIdle) TakeRecordingKeys();
  if (FRecorder->StartCountdown() == TMacroRecorder::srHookFailed) ReportHookFailure();
}

void TFrmMain::BeginRecording() {
  if (FRecorder->State() == TRecorderState::rsIdle) TakeRecordingKeys();
  if (FRecorder->BeginRecording() == TMacroRecorder::srHookFailed) ReportHookFailure();
}

void TFrmMain::TakeRecordingKeys() {
  FRecorder->SetKeysRecorded(FTarget.chkRecordKeys->isChecked());
  // The stop hotkey never goes into the macro, however quickly it is let go.
  const THotkeyData& Stop = StopHotkey();
  const TKey StopKey = KeyFromVk(Stop.Vk);
  FRecorder->SetStopCombination({StopKey, ModifiersFromHotkeyFlags(Stop.Modifiers)},
                                FPlatform.KeyNames.KeyCodeOf(StopKey));
}

void TFrmMain::ReportHookFailure() {
  LeaveCompactUi();
  // Without an X server the reason is known: no Wayland protocol lets a
  // program watch the pointer over other programs' windows.
  FPlatform.Dialogs.MessageDlg(
      FPlatform.X11Reach == TX11Reach::xrNone
          ? Translate(QStringLiteral("Recording needs an X11 session (or XWayland): this Wayland "
                                     "desktop lets no program watch the mouse."))
          : Translate(QStringLiteral(
                "The mouse could not be watched on this desktop, so no macro can be recorded.")),
      TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
}

void TFrmMain::StopRecording(const QString& AReason) {
  FRecorder->EndRecording();
  LeaveCompactUi();
  if (FRecorder->Events().empty()) {
    SetStatus(Translate(QStringLiteral("Macro recording cancelled or empty.")));
    return;
  }
  const QDateTime When = QDateTime::currentDateTime();
  QString Path = FRecorder->RecordingPath(When);
  QString Error;
  try {
    ShowSavedRecording(&FRecorder->SaveRecording(When), Path, AReason);
    return;
  } catch (const EKivoError& E) {
    Error = E.Message();
  }
  // The events stay in memory until saved somewhere or the next recording
  // begins; each failure says why and offers another file.
  const QString MacroExtension = QStringLiteral(".kivomac");
  for (;;) {
    const QString Text =
        FormatText(Translate(QStringLiteral("The macro could not be saved: %s")), {Error});
    SetStatus(Text);
    if (FPlatform.Dialogs.MessageDlg(
            Text + QStringLiteral("\n\n") +
                Translate(QStringLiteral("Save the recording to another file?")),
            TMsgDlgType::mtError, TMsgDlgButtons::mbYesNo) != TModalResult::mrYes)
      return;
    if (!FPlatform.Dialogs.SaveFileDialog(Translate(QStringLiteral("Save macro as")),
                                          Translate(QStringLiteral("Macros (*.kivomac)")), Path))
      return;
    if (!Path.endsWith(MacroExtension, Qt::CaseInsensitive)) Path += MacroExtension;
    try {
      ShowSavedRecording(FRecorder->SaveRecordingTo(When, Path), Path, AReason);
      return;
    } catch (const EKivoError& E) {
      Error = E.Message();
    }
  }
}

void TFrmMain::ShowSavedRecording(const TRecordedMacro* AMacro, const QString& APath,
                                  const QString& AReason) {
  const QString Format = Translate(QStringLiteral("Macro saved: %s. %s"));
  // Saved outside the library: the file, not a list entry.
  if (!AMacro) {
    SetStatus(FormatText(Format, {QDir::toNativeSeparators(APath), AReason}));
    return;
  }
  RefreshMacroList();
  // The new macro is the last entry; selecting it by position also holds
  // when an earlier macro carries the same name.
  FLibraryPanel->SelectLast();
  SetStatus(FormatText(Format, {AMacro->Name(), AReason}));
}
