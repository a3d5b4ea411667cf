/*
 * Replaces a window's flags, fixes its size and sets its font; call it before showing the window,
 * since setWindowFlags hides one already visible.
 */
#include "widgets/FixedDialogFrame.h"

#include <QFont>
#include <QWidget>

void MakeFixedDialogFrame(QWidget* AWindow, Qt::WindowType AKind, int AWidth, int AHeight) {
  AWindow->setWindowFlags(AKind | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint);
  AWindow->setFixedSize(AWidth, AHeight);
  QFont Font = AWindow->font();
  Font.setPointSize(9);
  AWindow->setFont(Font);
}
