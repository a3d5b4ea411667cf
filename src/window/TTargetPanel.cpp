/*
 * Builds the target group at fixed positions and turns its controls into click options. The radio
 * buttons are the one record of the chosen target: TargetMode and ReadTargetInto both derive it
 * from them, and ShowPicked changes it by checking one. Nothing here connects a signal, so the
 * owner must call TargetRule when the target changes. Create has to run before any other method,
 * because they use the control pointers unchecked.
 */
#include "window/TTargetPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <initializer_list>

#include "i18n/Translation.h"
#include "settings/TSettingsSchema.h"
#include "widgets/TSpinEdit.h"
#include "window/FixedControls.h"
#include "window/TPickAction.h"
#include "window/TPlaybackSpeedBox.h"

namespace {

// The coordinate as typed, outside the spin range too; 0 when not a number.
std::int32_t CoordinateFromText(const QString& AText) {
  // toInt clears Ok for empty text, stray characters and numbers beyond int, so " -1920 " gives
  // -1920 while "12a" and "3000000000" both give 0.
  bool Ok = false;
  const int Value = AText.trimmed().toInt(&Ok, 10);
  return Ok ? Value : 0;
}

}  // namespace

// Meant to run once per panel: a second call would build another group and redirect the pointers
// to it, leaving the first on the window.
void TTargetPanel::Create(QWidget& AWindow, bool APickAvailable, const TPlaceList& APlaceList) {
  using enum TSettingId;
  // Kept before TranslateTexts runs at the end, which chooses the pick button's tooltip by it.
  FPickAvailable = APickAvailable;
  // The targets, each radio button with its fields.
  GroupBox1 = MakeFixedGroup(&AWindow, "GroupBox1", QStringLiteral("Target"), {8, 48, 268, 432});
  rbCurrentCursorPosition =
      MakeFixed<QRadioButton>(GroupBox1, "rbCurrentCursorPosition", {10, 24, 248, 20});
  rbCurrentCursorPosition->setText(QStringLiteral("Cursor position"));
  rbCurrentCursorPosition->setChecked(true);
  rbCoordinates = MakeFixed<QRadioButton>(GroupBox1, "rbCoordinates", {10, 52, 100, 20});
  rbCoordinates->setText(QStringLiteral("Coordinates:"));
  edtCoordX = MakeFixedSpin(GroupBox1, "edtCoordX", {110, 50, 68, 23}, siCoordX, nullptr);
  Label3 = MakeFixedLabel(GroupBox1, "Label3", QStringLiteral("X"), {180, 50, 10, 23});
  Label3->setAlignment(Qt::AlignCenter);
  Label3->setEnabled(false);
  edtCoordY = MakeFixedSpin(GroupBox1, "edtCoordY", {192, 50, 68, 23}, siCoordY, nullptr);
  // Label3 is not a buddy of either field, so a screen reader gets the names from here.
  edtCoordX->setAccessibleName(QStringLiteral("X"));
  edtCoordY->setAccessibleName(QStringLiteral("Y"));
  rbMacros = MakeFixed<QRadioButton>(GroupBox1, "rbMacros", {10, 162, 248, 20});
  rbMacros->setText(QStringLiteral("Macros:"));
  btnCreateMacros =
      MakeFixedButton(GroupBox1, "btnCreateMacros", QStringLiteral("Create"), {10, 188, 80, 27});
  btnCreateMacros->setEnabled(false);
  // Called at this point because Qt's default tab order follows creation: what the callback makes
  // comes after Create and before the pick button.
  QWidget& BeforeRecordKeys = APlaceList(*GroupBox1);
  // The buttons get no explicit ids, so Qt numbers them from -2 downwards; TargetMode is the
  // source of the 0, 1, 2 numbering, not the group's checkedId.
  auto* TargetGroup = new QButtonGroup(&AWindow);
  TargetGroup->setObjectName(QStringLiteral("TargetButtons"));
  for (QRadioButton* Radio : {rbCurrentCursorPosition, rbCoordinates, rbMacros})
    TargetGroup->addButton(Radio);

  // Pick, under the coordinates it fills in.
  btnPick = MakeFixedButton(GroupBox1, "btnPick", QStringLiteral("Pick"), {110, 78, 150, 24});
  // Depends on the backend alone. TargetRule leaves this button as it is, so a pick can begin
  // under any target, and ShowPicked then selects the coordinates.
  btnPick->setEnabled(APickAvailable);

  // The spread, below the coordinates: it serves coordinate clicks and
  // macro playback.
  lblSpread =
      MakeFixedLabel(GroupBox1, "lblSpread", QStringLiteral("Spread (px)"), {10, 110, 100, 20});
  seSpread = MakeFixedSpin(GroupBox1, "seSpread", {110, 108, 68, 23}, siSpreadPx, nullptr);
  // TranslateTexts also relies on this buddy link to name the field; the speed label below needs
  // its own for the same reason.
  lblSpread->setBuddy(seSpread);
  chkSpreadMoves = MakeFixed<QCheckBox>(GroupBox1, "chkSpreadMoves", {110, 134, 150, 20});
  chkSpreadMoves->setText(QStringLiteral("Moves too"));

  // The editor's buttons, under the library's and the record-keyboard box.
  btnNewMacro = MakeFixed<QPushButton>(GroupBox1, "btnNewMacro", {10, 242, 80, 27});
  btnEditMacro = MakeFixed<QPushButton>(GroupBox1, "btnEditMacro", {94, 242, 80, 27});
  for (QPushButton* Button : {btnNewMacro, btnEditMacro}) {
    // Keeps Enter in another field from pressing one of these should the window be a dialog.
    Button->setAutoDefault(false);
    Button->setEnabled(false);
  }

  // The speed, just above the macro list.
  lblSpeed =
      MakeFixedLabel(GroupBox1, "lblSpeed", QStringLiteral("Playback speed"), {10, 276, 110, 20});
  cbSpeed = MakeFixed<TPlaybackSpeedBox>(GroupBox1, "cbSpeed", {120, 274, 80, 24});
  lblSpeed->setBuddy(cbSpeed);

  // Matches the cursor target checked above, for which TargetRule would disable these as well. The
  // list type is spelled out because the pointers have different classes.
  for (QWidget* Control :
       std::initializer_list<QWidget*>{lblSpread, seSpread, chkSpreadMoves, lblSpeed, cbSpeed})
    Control->setEnabled(false);

  // Under Create: it decides what the next recording takes. Tab reaches it
  // where it stands, not after everything made before.
  chkRecordKeys = MakeFixed<QCheckBox>(GroupBox1, "chkRecordKeys", {10, 218, 248, 20});
  chkRecordKeys->setEnabled(false);
  QWidget::setTabOrder(&BeforeRecordKeys, chkRecordKeys);

  // Comes last since it touches every caption and both buddies, which must exist by now.
  TranslateTexts();
}

// Two tests are enough: the buttons exclude each other and one is checked from Create on, so
// neither of the first two means macros.
int TTargetPanel::TargetMode() const {
  if (rbCurrentCursorPosition->isChecked()) return 0;
  if (rbCoordinates->isChecked()) return 1;
  return 2;
}

// For trCoordinates the X and Y fields and the spread are enabled and the rest of these are not;
// for trMacros it is everything but X, Y and their label; for trCursor nothing.
void TTargetPanel::TargetRule(TTargetRule ARule) {
  const bool Coordinates = ARule == TTargetRule::trCoordinates;
  const bool Macros = ARule == TTargetRule::trMacros;

  edtCoordX->setEnabled(Coordinates);
  Label3->setEnabled(Coordinates);
  edtCoordY->setEnabled(Coordinates);

  btnCreateMacros->setEnabled(Macros);
  chkRecordKeys->setEnabled(Macros);
  lblSpeed->setEnabled(Macros);
  cbSpeed->setEnabled(Macros);
  lblSpread->setEnabled(ARule != TTargetRule::trCursor);
  seSpread->setEnabled(ARule != TTargetRule::trCursor);
  chkSpreadMoves->setEnabled(Macros);
  btnNewMacro->setEnabled(Macros);
  btnEditMacro->setEnabled(Macros);
}

// The fields are filled before the radio button is checked, so a handler of its toggled signal
// already reads the new point.
void TTargetPanel::ShowPicked(TPoint APoint) {
  edtCoordX->SetText(QString::number(APoint.X));
  edtCoordY->SetText(QString::number(APoint.Y));
  rbCoordinates->setChecked(true);
}

void TTargetPanel::ReadTargetInto(TClickOptions& AOptions) const {
  if (rbCurrentCursorPosition->isChecked())
    AOptions.Target = TClickTarget::ctCursor;
  else if (rbCoordinates->isChecked())
    AOptions.Target = TClickTarget::ctCoordinates;
  else
    AOptions.Target = TClickTarget::ctMacro;
  // Filled in for every target, so a reader of AOptions must look at Target before using them.
  AOptions.Coordinates = {CoordinateFromText(edtCoordX->Text()),
                          CoordinateFromText(edtCoordY->Text())};
}

std::int32_t TTargetPanel::SpeedPercent() const { return cbSpeed->Percent(); }

std::int32_t TTargetPanel::SpreadPx() const { return seSpread->Value(); }

// A disabled check box keeps its tick, so this can be true while the target is not a macro.
bool TTargetPanel::SpreadsMoves() const { return chkSpreadMoves->isChecked(); }

// Each caption is looked up from its English literal, never from the text now shown, so the method
// can run again after any change of language.
void TTargetPanel::TranslateTexts() {
  GroupBox1->setTitle(Translate(QStringLiteral("Target")));
  rbCurrentCursorPosition->setText(Translate(QStringLiteral("Cursor position")));
  rbCoordinates->setText(Translate(QStringLiteral("Coordinates:")));
  rbMacros->setText(Translate(QStringLiteral("Macros:")));
  btnCreateMacros->setText(Translate(QStringLiteral("Create")));
  chkRecordKeys->setText(Translate(QStringLiteral("Record keyboard")));
  chkRecordKeys->setToolTip(Translate(
      QStringLiteral("Record the keys typed as well. A recording of keys can hold a password.")));
  btnNewMacro->setText(Translate(QStringLiteral("New...")));
  btnNewMacro->setToolTip(Translate(QStringLiteral("Build a new macro from picked points.")));
  btnEditMacro->setText(Translate(QStringLiteral("Edit...")));
  btnEditMacro->setToolTip(Translate(QStringLiteral("Edit the selected macro step by step.")));
  btnPick->setText(Translate(QStringLiteral("Pick")));
  btnPick->setAccessibleName(Translate(QStringLiteral("Pick the coordinates on screen")));
  btnPick->setToolTip(
      FPickAvailable
          ? Translate(QStringLiteral("Move the pointer to the target within three seconds; its "
                                     "position goes into X and Y. Escape cancels."))
          : TPickAction::UnavailableText());
  lblSpeed->setText(Translate(QStringLiteral("Playback speed")));
  cbSpeed->setToolTip(Translate(
      QStringLiteral("Every wait of the macro is divided by this speed (10 to 1000 percent).")));
  lblSpread->setText(Translate(QStringLiteral("Spread (px)")));
  seSpread->setToolTip(Translate(
      QStringLiteral("Each click lands at a random point within this many pixels of its target.")));
  chkSpreadMoves->setText(Translate(QStringLiteral("Moves too")));
  chkSpreadMoves->setToolTip(
      Translate(QStringLiteral("Spread the moves of a macro as well, not only its clicks.")));
  // Must follow the setText calls above, since it copies the labels' translated text to the fields
  // they belong to.
  for (QLabel* Label : {lblSpeed, lblSpread}) Label->buddy()->setAccessibleName(Label->text());
}
