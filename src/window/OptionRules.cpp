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
#include "window/TAdditionalPanel.h"
#include "window/TClickOptionsPanel.h"
#include "window/TMacroLibraryPanel.h"
#include "window/TPlaybackSpeedBox.h"

void TFrmMain::ApplyTargetRule(TTargetRule ARule) {
  FClickOptions->ClickModeRule(ARule != TTargetRule::trMacros);
  FTarget.TargetRule(ARule);
  FLibraryPanel->SetEnabled(ARule == TTargetRule::trMacros);
}

void TFrmMain::rbCurrentCursorPositionClick() { ApplyTargetRule(TTargetRule::trCursor); }

void TFrmMain::rbCoordinatesClick() { ApplyTargetRule(TTargetRule::trCoordinates); }

void TFrmMain::rbMacrosClick() { ApplyTargetRule(TTargetRule::trMacros); }

void TFrmMain::rbRepeatCountClick() { FClickOptions->RepeatRule(); }

void TFrmMain::rbUntilStoppedClick() { FClickOptions->RepeatRule(); }

void TFrmMain::cbClickTypeChange() { FClickOptions->ClickTypeRule(); }

void TFrmMain::chkJitterClick() { FClickOptions->JitterRule(); }

void TFrmMain::chkMinimizeToTrayOnStartClick() { FAdditional->MinimizeToTrayRule(); }

void TFrmMain::chkTopMostClick() {
  FAdditional->TopMostRule();
  ApplyTopMost(FAdditional->TopMostChosen());
}

void TFrmMain::ApplyTopMost(bool ATopMost) {
  FTopMostApplied = ATopMost;
  // Said only for the user's own choice; the compact strip asks as well.
  if (!FPlatform.Placement.SetTopMost(this, ATopMost) && FAdditional->TopMostChosen())
    SetStatus(
        Translate(QStringLiteral("Always on top is not available: this desktop does not let a "
                                 "program keep its window on top.")));
}
