// Tab through the target group: top to bottom as the controls stand, with
// the macro list's buttons and the record-keyboard box between Create and
// the list, then on to the click interval.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QStringList>

#include "support/WindowTest.h"

namespace {

using TTargetTabOrderTest = TWindowTest;

// The control holding AWidget: an inner line edit counts as its spin edit
// or combo box.
QWidget* ControlHolding(QWidget* AWidget, const QWidget* AWindow) {
  while (AWidget->parentWidget() && AWidget->parentWidget() != AWindow &&
         !qobject_cast<QGroupBox*>(AWidget->parentWidget()))
    AWidget = AWidget->parentWidget();
  return AWidget;
}

// The controls Tab visits after AFrom, up to and with ALast.
QStringList TabStopsAfter(QWidget* AFrom, const QString& ALast, const QWidget* AWindow) {
  QStringList Stops;
  for (QWidget* At = AFrom->nextInFocusChain(); At != AFrom; At = At->nextInFocusChain()) {
    if (!(At->focusPolicy() & Qt::TabFocus)) continue;
    const QString Name = ControlHolding(At, AWindow)->objectName();
    if (!Stops.isEmpty() && Stops.last() == Name) continue;
    Stops << Name;
    if (Name == ALast) break;
  }
  return Stops;
}

TEST_F(TTargetTabOrderTest, TabGoesThroughTheGroupAsItsControlsStand) {
  TFrmMain& F = Create();
  const QStringList Expected{"rbCurrentCursorPosition",
                             "rbCoordinates",
                             "edtCoordX",
                             "edtCoordY",
                             "rbMacros",
                             "btnCreateMacros",
                             "bRemove",
                             "bRename",
                             "chkRecordKeys",
                             "lbMacroses",
                             "btnPick",
                             "seSpread",
                             "chkSpreadMoves",
                             "btnNewMacro",
                             "btnEditMacro",
                             "cbSpeed",
                             "seHours"};
  // As one line, so a failure shows the order readably.
  const auto Line = [](const QStringList& ANames) { return ANames.join(' ').toStdString(); };
  EXPECT_EQ(Line(TabStopsAfter(&ControlOf<QPushButton>(F, "btnStop"), "seHours", &F)),
            Line(Expected));
}

}  // namespace
