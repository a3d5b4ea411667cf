/*
 * Builds the two check boxes and the failsafe button, keeps the boxes from staying checked
 * together and holds the failsafe options. The rules act only when called, since nothing here
 * connects them to the boxes' signals.
 */
#include "window/TAdditionalPanel.h"

#include <QCheckBox>

#include "i18n/Translation.h"
#include "window/FixedControls.h"
#include "window/TFailsafeDialog.h"

TAdditionalPanel::TAdditionalPanel(QWidget& AWindow, QRect AGroup, QRect AFailsafe)
    : FWindow(AWindow) {
  grpSafety = MakeFixedGroup(&AWindow, "grpSafety", QStringLiteral("Additional"), AGroup);
  chkMinimizeToTrayOnStart =
      MakeFixed<QCheckBox>(grpSafety, "chkMinimizeToTrayOnStart", {8, 24, 258, 20});
  chkMinimizeToTrayOnStart->setText(QStringLiteral("Minimize to tray when starting"));
  chkTopMost = MakeFixed<QCheckBox>(grpSafety, "chkTopMost", {8, 48, 258, 20});
  chkTopMost->setText(QStringLiteral("Always on top"));
  // A child of the window, not of the group, so AFailsafe is in window coordinates while the
  // boxes' places are relative to grpSafety.
  btnFailsafe = MakeFixedButton(&AWindow, "btnFailsafe", QStringLiteral("Failsafe..."), AFailsafe);
}

bool TAdditionalPanel::MinimizeToTrayOnStart() const {
  return chkMinimizeToTrayOnStart->isChecked();
}

bool TAdditionalPanel::TopMostChosen() const { return chkTopMost->isChecked(); }

void TAdditionalPanel::ChooseTopMost(bool AChosen) { chkTopMost->setChecked(AChosen); }

void TAdditionalPanel::MinimizeToTrayRule() {
  if (!chkMinimizeToTrayOnStart->isChecked()) return;
  // Unchecking runs the top-most rule, which takes the window off the top.
  if (chkTopMost->isChecked()) chkTopMost->setChecked(false);
}

void TAdditionalPanel::TopMostRule() {
  // Clearing the other box may run its rule in turn; that rule returns at once for an unchecked
  // box, so the two cannot chase each other.
  if (chkMinimizeToTrayOnStart->isChecked() && chkTopMost->isChecked())
    chkMinimizeToTrayOnStart->setChecked(false);
}

void TAdditionalPanel::EditFailsafe(bool ACanWatchPointer) {
  TFailsafeDialog Dialog(FFailsafeOptions, ACanWatchPointer, &FWindow);
  // exec blocks until the dialog closes. Any result but Accepted leaves the stored options
  // untouched.
  if (Dialog.exec() == QDialog::Accepted) FFailsafeOptions = Dialog.Options();
}

void TAdditionalPanel::TranslateTexts() {
  // The lookups start from the English literals, not from the shown captions, so the language can
  // change repeatedly.
  grpSafety->setTitle(Translate(QStringLiteral("Additional")));
  chkMinimizeToTrayOnStart->setText(Translate(QStringLiteral("Minimize to tray when starting")));
  chkTopMost->setText(Translate(QStringLiteral("Always on top")));
  btnFailsafe->setText(Translate(QStringLiteral("Failsafe...")));
}
