// The target group's handlers: the pick, the playback speed and spread,
// and the macro editor's buttons. The group itself is window/TTargetPanel.cpp.
#include <QDateTime>
#include <QDir>
#include <QPushButton>

#include "i18n/Translation.h"
#include "macros/MacroNames.h"
#include "platform/EKivoError.h"
#include "window/MainForm.h"
#include "window/TMacroLibraryPanel.h"

void TFrmMain::ConnectTargetActions() {
  // The pick button: its countdown, the point into X and Y.
  FPick->OnStatus = [this](const QString& AText) { SetStatus(AText); };
  FPick->OnPicked = [this](TPoint APoint) { FTarget.ShowPicked(APoint); };
  FPick->OnCountingChanged = [this](bool ACounting) {
    FTarget.btnPick->setEnabled(!ACounting);
    // Stop cancels the countdown; it is what the user reaches for.
    FSessionButtons->StopButton().setEnabled(ACounting || FSession->IsRunning());
  };
  connect(FTarget.btnPick, &QPushButton::clicked, this,
          [this] { RunGuarded([this] { PickPosition(); }); });
  connect(&FSessionButtons->StopButton(), &QPushButton::clicked, this, [this] {
    if (FPick->IsCounting()) FPick->Cancel();
  });

  // The editor's buttons.
  connect(FTarget.btnNewMacro, &QPushButton::clicked, this,
          [this] { RunGuarded([this] { btnNewMacroClick(); }); });
  connect(FTarget.btnEditMacro, &QPushButton::clicked, this,
          [this] { RunGuarded([this] { btnEditMacroClick(); }); });
}

std::int32_t TFrmMain::PlaybackSpeedPercent() const { return FTarget.SpeedPercent(); }

void TFrmMain::ReadSpreadOptions(TClickOptions& AOptions) const {
  AOptions.SpreadPx = FTarget.SpreadPx();
  AOptions.Desktop = FPlatform.Screens.VirtualScreen();
}

void TFrmMain::ApplyPlaybackOptions() {
  FPlayer->SetSpeedPercent(PlaybackSpeedPercent());
  FPlayer->SetSpread(FTarget.SpreadPx(), FTarget.SpreadsMoves(), FPlatform.Screens.VirtualScreen());
}

void TFrmMain::PickPosition() {
  // The coordinates stay as they are while a session or a recording runs.
  if (FSession->IsRunning() || FRecorder->State() != TRecorderState::rsIdle) return;
  FPick->Start();
}

void TFrmMain::PickPositionNow() {
  if (FSession->IsRunning() || FRecorder->State() != TRecorderState::rsIdle) return;
  // With the editor open, the pick is the editor's.
  if (FEditor && FEditor->isVisible()) {
    FEditor->PickNow();
    return;
  }
  FPick->PickNow();
}

void TFrmMain::OpenMacroEditor(const TRecordedMacro& AMacro,
                               std::function<void(TRecordedMacro&)> ASave) {
  FPick->Cancel();
  FEditor = std::make_unique<TfrmMacroEditor>(FPlatform.Pointer, FPlatform.Clock, this);
  FEditor->setWindowModality(Qt::WindowModal);
  FEditor->SetKeyNames(&FPlatform.KeyNames);
  FEditor->OnSave = std::move(ASave);
  FEditor->OnError = [this](const QString& AText) { FPlatform.Dialogs.ShowError(AText); };
  FEditor->Edit(AMacro);
  // Not exec(): no event loop of its own, so hotkeys and timers go on.
  FEditor->open();
}

void TFrmMain::btnEditMacroClick() {
  // The macro of a running session stays as it is until it ends.
  if (FSession->IsRunning() || FPlayer->IsPlaying()) return;
  TRecordedMacro* Macro = SelectedMacroOrSay();
  if (!Macro) return;
  OpenMacroEditor(*Macro, [this, Macro](TRecordedMacro& AEdited) {
    // A playback started by a hotkey meanwhile holds the events.
    if (FPlayer->IsPlaying() && FPlayer->Macro() == Macro)
      throw EKivoError(Translate(QStringLiteral("The macro is playing; stop it, then save.")));
    // Written whole beside the old file and renamed over it.
    AEdited.SaveToFile(Macro->FileName());
    Macro->Events() = std::move(AEdited.Events());
    Macro->SetDurationMs(AEdited.DurationMs());
    // Its keys may have been removed: the mark follows.
    RefreshMacroList();
    SetStatus(Translate(QStringLiteral("Macro saved.")));
  });
}

void TFrmMain::btnNewMacroClick() {
  if (FSession->IsRunning() || FPlayer->IsPlaying()) return;
  OpenMacroEditor(TRecordedMacro(), [this](TRecordedMacro& AEdited) {
    if (AEdited.Events().empty())
      throw EKivoError(Translate(QStringLiteral("The macro has no steps yet.")));
    // Named and filed as a recording of this moment would be.
    const QString Stamp = RecordingStamp(QDateTime::currentDateTime());
    AEdited.SetName(RecordingName(Stamp, AEdited.DurationMs()));
    QDir().mkpath(FLibrary.Folder());
    AEdited.SaveToFile(FLibrary.FreeRecordingPath(RecordingFileStem(Stamp)));
    const TRecordedMacro& Added =
        FLibrary.Add(std::make_unique<TRecordedMacro>(std::move(AEdited)));
    RefreshMacroList();
    FLibraryPanel->Select(&Added);
    SetStatus(Translate(QStringLiteral("Macro saved.")));
  });
}

void TFrmMain::TranslateTargetControls() { FTarget.TranslateTexts(); }
