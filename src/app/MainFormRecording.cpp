// Macro recording as the window shows it: the countdown and the recording
// in the compact window, the new macro in the list.
#include <QDateTime>
#include <QListWidget>

#include "app/MainForm.h"
#include "i18n/Translation.h"

void TFrmMain::btnCreateMacrosClick() { StartRecordCountdown(); }

void TFrmMain::StartRecordCountdown() {
  if (FSession->IsRunning()) return;
  if (FRecorder->StartCountdown() == TMacroRecorder::srHookFailed) ReportHookFailure();
}

void TFrmMain::BeginRecording() {
  if (FRecorder->BeginRecording() == TMacroRecorder::srHookFailed) ReportHookFailure();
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
  // On failure the error goes to the caller; the events stay until the
  // next recording begins.
  const TRecordedMacro& Macro = FRecorder->SaveRecording(QDateTime::currentDateTime());
  RefreshMacroList();
  // The new macro is the last entry; selecting it by position also holds
  // when an earlier macro carries the same name.
  lbMacroses->setCurrentRow(lbMacroses->count() - 1);
  SetStatus(FormatText(Translate(QStringLiteral("Macro saved: %s. %s")), {Macro.Name(), AReason}));
}
