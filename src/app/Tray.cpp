// Hiding to and coming back from the notification area.
#include <QSystemTrayIcon>

#include "app/MainForm.h"

void TFrmMain::HideToTray() {
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    hide();
  } else {
    // Without a notification area a hidden window could never come back:
    // minimise instead, so the taskbar still reaches it.
    showMinimized();
  }
}

void TFrmMain::RestoreFromTray() {
  const bool WasHidden = !isVisible();
  show();
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  // A window manager forgets the stacking state of a window it unmapped.
  if (WasHidden && FTopMostApplied) ApplyTopMost(true);
  FPlatform.Placement.BringToFront(this);
}

void TFrmMain::TrayIcon1Click() { RestoreFromTray(); }
