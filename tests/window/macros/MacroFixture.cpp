/*
 * Reads the macro list and the status label out of the live window by control name, so tests
 * compare what the user would see.
 */
#include "MacroFixture.h"

#include <QLabel>
#include <QListWidget>
#include "support/Controls.h"

QStringList TMacroWindowTest::ListNames() const {
  QStringList Names;
  for (int I = 0; I < Control<QListWidget>("lbMacroses").count(); ++I)
    Names << Control<QListWidget>("lbMacroses").item(I)->text();
  return Names;
}

int TMacroWindowTest::SelectedRow() const {
  return Control<QListWidget>("lbMacroses").currentRow();
}

QString TMacroWindowTest::Status() const { return ControlOf<QLabel>(*Form, "Label1").text(); }
