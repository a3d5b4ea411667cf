// The notification-area icon and hiding the window to it and back.
#include "window/TTray.h"

#include <QIcon>
#include <QSystemTrayIcon>
#include <QWidget>

#include "kivo/Version.h"
#include "platform/TWindowPlacement.h"

TTray::TTray(QWidget& AWindow, TWindowPlacement& APlacement, const QIcon& AIcon, TTrayActions AMenu,
             std::function<void()> AShownAgain, std::function<void()> AClicked)
    : FWindow(AWindow), FPlacement(APlacement), FShownAgain(std::move(AShownAgain)) {
  FIcon = new QSystemTrayIcon(AIcon, &AWindow);
  FIcon->setObjectName(QStringLiteral("TrayIcon1"));
  FIcon->setToolTip(QString::fromLatin1(ApplicationTitle));
  FIcon->show();
  FMenu = new TTrayMenu(FIcon, std::move(AMenu), &AWindow);
  connect(FIcon, &QSystemTrayIcon::activated, this,
          [Clicked = std::move(AClicked)](QSystemTrayIcon::ActivationReason AReason) {
            if (AReason == QSystemTrayIcon::Trigger) Clicked();
          });
}

void TTray::HideWindow() {
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    FWindow.hide();
  } else {
    // Without a notification area a hidden window could never come back:
    // minimise instead, so the taskbar still reaches it.
    FWindow.showMinimized();
  }
}

void TTray::RestoreWindow() {
  const bool WasHidden = !FWindow.isVisible();
  FWindow.show();
  if (FWindow.isMinimized()) FWindow.setWindowState(FWindow.windowState() & ~Qt::WindowMinimized);
  // A window manager forgets the stacking state of a window it unmapped.
  if (WasHidden) FShownAgain();
  FPlacement.BringToFront(&FWindow);
}

void TTray::Refresh() { FMenu->Refresh(); }
