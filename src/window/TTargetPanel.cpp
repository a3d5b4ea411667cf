#include "window/TTargetPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "widgets/TSpinEdit.h"
#include "window/TPlaybackSpeedBox.h"

int TTargetPanel::TargetMode() const {
  if (rbCurrentCursorPosition->isChecked()) return 0;
  if (rbCoordinates->isChecked()) return 1;
  return 2;
}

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
