/*
 * Builds the Start and Stop buttons and keeps them opposite: ShowRunning enables one and disables
 * the other. The clicks are not connected here, so whoever handles them has to call ShowRunning as
 * the state changes.
 */
#include "window/TSessionButtons.h"

#include <QIcon>

#include "i18n/Translation.h"
#include "window/FixedControls.h"

TSessionButtons::TSessionButtons(QWidget& AWindow, const QIcon& AStartIcon, const QIcon& AStopIcon)
    : FStart(MakeFixedButton(&AWindow, "btnStart", QStringLiteral("Start"), {8, 8, 130, 32})),
      FStop(MakeFixedButton(&AWindow, "btnStop", QStringLiteral("Stop"), {146, 8, 130, 32})) {
  // Matches ShowRunning(false), the state before any session.
  FStop->setEnabled(false);
  FStart->setIcon(AStartIcon);
  FStop->setIcon(AStopIcon);
  for (QPushButton* Button : {FStart, FStop}) {
    Button->setIconSize(QSize(16, 16));
    Button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 10px; }"));
  }
}

void TSessionButtons::ShowRunning(bool ARunning) {
  FStart->setEnabled(!ARunning);
  FStop->setEnabled(ARunning);
}

void TSessionButtons::TranslateTexts() {
  FStart->setText(Translate(QStringLiteral("Start")));
  FStop->setText(Translate(QStringLiteral("Stop")));
}
