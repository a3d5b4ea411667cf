// The option rules: each handler sets the whole dependent state from the
// current state of the controls, so it may run at any time and in any order.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "i18n/Translation.h"
#include "widgets/TSpinEdit.h"
#include "window/MainForm.h"
#include "window/TClickOptionsPanel.h"
#include "window/TMacroLibraryPanel.h"
#include "window/TPlaybackSpeedBox.h"

namespace {

enum class TTargetRule { trCursor, trCoordinates, trMacros };

}  // namespace

// Every control is switched explicitly: a disabled group box would disable
// its children anyway, but the children's own state must be right for the
// moment the group is enabled again.
static void ApplyTargetRule(TFrmMain& AForm, TTargetRule ARule) {
  const bool ClickMode = ARule != TTargetRule::trMacros;
  const bool Coordinates = ARule == TTargetRule::trCoordinates;
  const bool Macros = ARule == TTargetRule::trMacros;

  AForm.ClickOptionsPanel().ClickModeRule(ClickMode);

  AForm.edtCoordX->setEnabled(Coordinates);
  AForm.Label3->setEnabled(Coordinates);
  AForm.edtCoordY->setEnabled(Coordinates);

  AForm.btnCreateMacros->setEnabled(Macros);
  AForm.chkRecordKeys->setEnabled(Macros);
  AForm.LibraryPanel().SetEnabled(Macros);
  AForm.lblSpeed->setEnabled(Macros);
  AForm.cbSpeed->setEnabled(Macros);
  AForm.lblSpread->setEnabled(ARule != TTargetRule::trCursor);
  AForm.seSpread->setEnabled(ARule != TTargetRule::trCursor);
  AForm.chkSpreadMoves->setEnabled(Macros);
  AForm.btnNewMacro->setEnabled(Macros);
  AForm.btnEditMacro->setEnabled(Macros);
}

void TFrmMain::rbCurrentCursorPositionClick() { ApplyTargetRule(*this, TTargetRule::trCursor); }

void TFrmMain::rbCoordinatesClick() { ApplyTargetRule(*this, TTargetRule::trCoordinates); }

void TFrmMain::rbMacrosClick() { ApplyTargetRule(*this, TTargetRule::trMacros); }

void TFrmMain::rbRepeatCountClick() { FClickOptions->RepeatRule(); }

void TFrmMain::rbUntilStoppedClick() { FClickOptions->RepeatRule(); }

void TFrmMain::cbClickTypeChange() { FClickOptions->ClickTypeRule(); }

void TFrmMain::chkJitterClick() { FClickOptions->JitterRule(); }

void TFrmMain::chkMinimizeToTrayOnStartClick() {
  if (!chkMinimizeToTrayOnStart->isChecked()) return;
  // Unchecking runs chkTopMostClick, which takes the window off the top.
  if (chkTopMost->isChecked()) chkTopMost->setChecked(false);
}

void TFrmMain::chkTopMostClick() {
  if (chkMinimizeToTrayOnStart->isChecked() && chkTopMost->isChecked())
    chkMinimizeToTrayOnStart->setChecked(false);
  ApplyTopMost(chkTopMost->isChecked());
}

void TFrmMain::ApplyTopMost(bool ATopMost) {
  FTopMostApplied = ATopMost;
  // Said only for the user's own choice; the compact strip asks as well.
  if (!FPlatform.Placement.SetTopMost(this, ATopMost) && chkTopMost->isChecked())
    SetStatus(
        Translate(QStringLiteral("Always on top is not available: this desktop does not let a "
                                 "program keep its window on top.")));
}
