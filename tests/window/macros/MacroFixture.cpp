#include "MacroFixture.h"

#include <QLabel>
#include <QListWidget>

QStringList TMacroWindowTest::ListNames() const {
  QStringList Names;
  for (int I = 0; I < Form->lbMacroses->count(); ++I) Names << Form->lbMacroses->item(I)->text();
  return Names;
}

int TMacroWindowTest::SelectedRow() const { return Form->lbMacroses->currentRow(); }

QString TMacroWindowTest::Status() const { return Form->Label1->text(); }
