// The target parts beside the coordinates and the macro list: the playback
// speed, the spread, the pick button and the macro editor's buttons.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <QDateTime>
#include <QDir>
#include <QListWidget>

#include "i18n/Translation.h"
#include "macros/MacroNames.h"
#include "platform/EKivoError.h"
#include "settings/TSettingsSchema.h"
#include "widgets/TSpinEdit.h"
#include "window/MainForm.h"
#include "window/TMacroLibraryPanel.h"
#include "window/TPlaybackSpeedBox.h"

namespace {

template <class T>
T* MakeIn(QWidget* AParent, const char* AName, QRect AGeometry) {
  auto* Control = new T(AParent);
  Control->setObjectName(QString::fromLatin1(AName));
  Control->setGeometry(AGeometry);
  return Control;
}

}  // namespace

void TFrmMain::CreateTargetControls() {
  // Pick, under the coordinates it fills in.
  FTarget.btnPick = MakeIn<QPushButton>(FTarget.GroupBox1, "btnPick", {110, 78, 150, 24});
  FTarget.btnPick->setText(QStringLiteral("Pick"));
  FTarget.btnPick->setAutoDefault(false);
  FPick = std::make_unique<TPickAction>(FPlatform.Pointer, FPlatform.Clock);
  FPick->OnStatus = [this](const QString& AText) { SetStatus(AText); };
  FPick->OnPicked = [this](TPoint APoint) {
    // As text: a point left of or above the primary monitor is negative,
    // and the click must land there all the same.
    FTarget.edtCoordX->SetText(QString::number(APoint.X));
    FTarget.edtCoordY->SetText(QString::number(APoint.Y));
    FTarget.rbCoordinates->setChecked(true);
  };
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
  FTarget.btnPick->setEnabled(FPick->IsAvailable());

  // The spread, below the coordinates: it serves coordinate clicks and
  // macro playback.
  FTarget.lblSpread = MakeIn<QLabel>(FTarget.GroupBox1, "lblSpread", {10, 110, 100, 20});
  FTarget.lblSpread->setText(QStringLiteral("Spread (px)"));
  const TSetting& Spread = TSettingsSchema::Of(TSettingId::siSpreadPx);
  FTarget.seSpread = MakeIn<TSpinEdit>(FTarget.GroupBox1, "seSpread", {110, 108, 68, 23});
  FTarget.seSpread->SetRange(Spread.Range->Min, Spread.Range->Max);
  FTarget.seSpread->SetValue(Spread.Default);
  FTarget.lblSpread->setBuddy(FTarget.seSpread);
  FTarget.chkSpreadMoves =
      MakeIn<QCheckBox>(FTarget.GroupBox1, "chkSpreadMoves", {110, 134, 150, 20});
  FTarget.chkSpreadMoves->setText(QStringLiteral("Moves too"));

  // The editor's buttons, under the library's and the record-keyboard box.
  FTarget.btnNewMacro = MakeIn<QPushButton>(FTarget.GroupBox1, "btnNewMacro", {10, 242, 80, 27});
  FTarget.btnEditMacro = MakeIn<QPushButton>(FTarget.GroupBox1, "btnEditMacro", {94, 242, 80, 27});
  for (QPushButton* Button : {FTarget.btnNewMacro, FTarget.btnEditMacro}) {
    Button->setAutoDefault(false);
    Button->setEnabled(false);
  }
  connect(FTarget.btnNewMacro, &QPushButton::clicked, this,
          [this] { RunGuarded([this] { btnNewMacroClick(); }); });
  connect(FTarget.btnEditMacro, &QPushButton::clicked, this,
          [this] { RunGuarded([this] { btnEditMacroClick(); }); });

  // The speed, just above the macro list.
  FTarget.lblSpeed = MakeIn<QLabel>(FTarget.GroupBox1, "lblSpeed", {10, 276, 110, 20});
  FTarget.lblSpeed->setText(QStringLiteral("Playback speed"));
  FTarget.cbSpeed = MakeIn<TPlaybackSpeedBox>(FTarget.GroupBox1, "cbSpeed", {120, 274, 80, 24});
  FTarget.lblSpeed->setBuddy(FTarget.cbSpeed);

  for (QWidget* Control :
       std::initializer_list<QWidget*>{FTarget.lblSpread, FTarget.seSpread, FTarget.chkSpreadMoves,
                                       FTarget.lblSpeed, FTarget.cbSpeed})
    Control->setEnabled(false);
  TranslateTargetControls();
}

std::int32_t TFrmMain::PlaybackSpeedPercent() const { return FTarget.cbSpeed->Percent(); }

void TFrmMain::ReadSpreadOptions(TClickOptions& AOptions) const {
  AOptions.SpreadPx = FTarget.seSpread->Value();
  AOptions.Desktop = FPlatform.Screens.VirtualScreen();
}

void TFrmMain::ApplyPlaybackOptions() {
  FPlayer->SetSpeedPercent(PlaybackSpeedPercent());
  FPlayer->SetSpread(FTarget.seSpread->Value(), FTarget.chkSpreadMoves->isChecked(),
                     FPlatform.Screens.VirtualScreen());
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

void TFrmMain::TranslateTargetControls() {
  FTarget.btnNewMacro->setText(Translate(QStringLiteral("New...")));
  FTarget.btnNewMacro->setToolTip(
      Translate(QStringLiteral("Build a new macro from picked points.")));
  FTarget.btnEditMacro->setText(Translate(QStringLiteral("Edit...")));
  FTarget.btnEditMacro->setToolTip(
      Translate(QStringLiteral("Edit the selected macro step by step.")));
  FTarget.btnPick->setText(Translate(QStringLiteral("Pick")));
  FTarget.btnPick->setAccessibleName(Translate(QStringLiteral("Pick the coordinates on screen")));
  FTarget.btnPick->setToolTip(
      FPick->IsAvailable()
          ? Translate(QStringLiteral("Move the pointer to the target within three seconds; its "
                                     "position goes into X and Y. Escape cancels."))
          : TPickAction::UnavailableText());
  FTarget.lblSpeed->setText(Translate(QStringLiteral("Playback speed")));
  FTarget.cbSpeed->setToolTip(Translate(
      QStringLiteral("Every wait of the macro is divided by this speed (10 to 1000 percent).")));
  FTarget.lblSpread->setText(Translate(QStringLiteral("Spread (px)")));
  FTarget.seSpread->setToolTip(Translate(
      QStringLiteral("Each click lands at a random point within this many pixels of its target.")));
  FTarget.chkSpreadMoves->setText(Translate(QStringLiteral("Moves too")));
  FTarget.chkSpreadMoves->setToolTip(
      Translate(QStringLiteral("Spread the moves of a macro as well, not only its clicks.")));
  for (QLabel* Label : {FTarget.lblSpeed, FTarget.lblSpread})
    Label->buddy()->setAccessibleName(Label->text());
}
