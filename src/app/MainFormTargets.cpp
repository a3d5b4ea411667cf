// The target parts beside the coordinates and the macro list: the playback
// speed, the spread, the pick button and the macro editor's buttons.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/MainForm.h"
#include "app/TPlaybackSpeedBox.h"
#include "app/TSpinEdit.h"
#include "i18n/Translation.h"
#include "settings/TSettingsSchema.h"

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
  btnPick = MakeIn<QPushButton>(GroupBox1, "btnPick", {110, 78, 150, 24});
  btnPick->setText(QStringLiteral("Pick"));
  btnPick->setAutoDefault(false);
  FPick = std::make_unique<TPickAction>(FPlatform.Pointer, FPlatform.Clock);
  FPick->OnStatus = [this](const QString& AText) { SetStatus(AText); };
  FPick->OnPicked = [this](TPoint APoint) {
    // As text: a point left of or above the primary monitor is negative,
    // and the click must land there all the same.
    edtCoordX->SetText(QString::number(APoint.X));
    edtCoordY->SetText(QString::number(APoint.Y));
    rbCoordinates->setChecked(true);
  };
  FPick->OnCountingChanged = [this](bool ACounting) {
    btnPick->setEnabled(!ACounting);
    // Stop cancels the countdown; it is what the user reaches for.
    btnStop->setEnabled(ACounting || FSession->IsRunning());
  };
  connect(btnPick, &QPushButton::clicked, this, [this] { RunGuarded([this] { PickPosition(); }); });
  connect(btnStop, &QPushButton::clicked, this, [this] {
    if (FPick->IsCounting()) FPick->Cancel();
  });
  btnPick->setEnabled(FPick->IsAvailable());

  // The spread, below the coordinates: it serves coordinate clicks and
  // macro playback.
  lblSpread = MakeIn<QLabel>(GroupBox1, "lblSpread", {10, 110, 100, 20});
  lblSpread->setText(QStringLiteral("Spread (px)"));
  const TSetting& Spread = TSettingsSchema::Of(TSettingId::siSpreadPx);
  seSpread = MakeIn<TSpinEdit>(GroupBox1, "seSpread", {110, 108, 68, 23});
  seSpread->SetRange(Spread.Range->Min, Spread.Range->Max);
  seSpread->SetValue(Spread.Default);
  lblSpread->setBuddy(seSpread);
  chkSpreadMoves = MakeIn<QCheckBox>(GroupBox1, "chkSpreadMoves", {110, 134, 150, 20});
  chkSpreadMoves->setText(QStringLiteral("Moves too"));

  // The speed, just above the macro list.
  lblSpeed = MakeIn<QLabel>(GroupBox1, "lblSpeed", {10, 254, 110, 20});
  lblSpeed->setText(QStringLiteral("Playback speed"));
  cbSpeed = MakeIn<TPlaybackSpeedBox>(GroupBox1, "cbSpeed", {120, 252, 80, 24});
  lblSpeed->setBuddy(cbSpeed);

  for (QWidget* Control : std::initializer_list<QWidget*>{lblSpread, seSpread, chkSpreadMoves,
                                                          lblSpeed, cbSpeed})
    Control->setEnabled(false);
  TranslateTargetControls();
}

std::int32_t TFrmMain::PlaybackSpeedPercent() const { return cbSpeed->Percent(); }

void TFrmMain::ReadSpreadOptions(TClickOptions& AOptions) const {
  AOptions.SpreadPx = seSpread->Value();
  AOptions.Desktop = FPlatform.Screens.VirtualScreen();
}

void TFrmMain::ApplyPlaybackOptions() {
  FPlayer->SetSpeedPercent(PlaybackSpeedPercent());
  FPlayer->SetSpread(seSpread->Value(), chkSpreadMoves->isChecked(),
                     FPlatform.Screens.VirtualScreen());
}

void TFrmMain::PickPosition() {
  // The coordinates stay as they are while a session or a recording runs.
  if (FSession->IsRunning() || FRecorder->State() != TRecorderState::rsIdle) return;
  FPick->Start();
}

void TFrmMain::PickPositionNow() {
  if (FSession->IsRunning() || FRecorder->State() != TRecorderState::rsIdle) return;
  FPick->PickNow();
}

void TFrmMain::TranslateTargetControls() {
  btnPick->setText(Translate(QStringLiteral("Pick")));
  btnPick->setAccessibleName(Translate(QStringLiteral("Pick the coordinates on screen")));
  btnPick->setToolTip(FPick->IsAvailable()
                          ? Translate(QStringLiteral(
                                "Move the pointer to the target within three seconds; its "
                                "position goes into X and Y. Escape cancels."))
                          : TPickAction::UnavailableText());
  lblSpeed->setText(Translate(QStringLiteral("Playback speed")));
  cbSpeed->setToolTip(
      Translate(QStringLiteral("Every wait of the macro is divided by this speed (10 to 1000 percent).")));
  lblSpread->setText(Translate(QStringLiteral("Spread (px)")));
  seSpread->setToolTip(Translate(QStringLiteral(
      "Each click lands at a random point within this many pixels of its target.")));
  chkSpreadMoves->setText(Translate(QStringLiteral("Moves too")));
  chkSpreadMoves->setToolTip(
      Translate(QStringLiteral("Spread the moves of a macro as well, not only its clicks.")));
  for (QLabel* Label : {lblSpeed, lblSpread}) Label->buddy()->setAccessibleName(Label->text());
}
