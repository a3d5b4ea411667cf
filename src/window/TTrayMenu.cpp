/*
 * Builds the icon's popup menu and sets its captions from the callbacks, once on construction and
 * again whenever the menu is about to show. A chosen item goes straight back through the same
 * callbacks. They are called without a check, and an empty std::function would throw, so the
 * creator must set them all.
 */
#include "window/TTrayMenu.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include "i18n/Translation.h"

TTrayMenu::TTrayMenu(QSystemTrayIcon* AIcon, TTrayActions AActions, QWidget* AParent)
    : QObject(AParent), FActions(std::move(AActions)), FMenu(new QMenu(AParent)) {
  setObjectName(QStringLiteral("TrayMenu"));
  FMenu->setObjectName(QStringLiteral("PopupMenuTray"));
  actStartStop = FMenu->addAction(QString());
  actStartStop->setObjectName(QStringLiteral("actTrayStartStop"));
  actShow = FMenu->addAction(QString());
  actShow->setObjectName(QStringLiteral("actTrayShow"));
  FMenu->addSeparator();
  actQuit = FMenu->addAction(QString());
  actQuit->setObjectName(QStringLiteral("actTrayQuit"));

  // What applies is decided when the item is chosen, not when the menu
  // opened: the session may have ended in between.
  connect(actStartStop, &QAction::triggered, this, [this] {
    if (FActions.IsRunning())
      FActions.Stop();
    else if (FActions.CanStart())
      FActions.Start();
  });
  connect(actShow, &QAction::triggered, this, [this] { FActions.Show(); });
  connect(actQuit, &QAction::triggered, this, [this] { FActions.Quit(); });
  connect(FMenu, &QMenu::aboutToShow, this, [this] { Refresh(); });
  AIcon->setContextMenu(FMenu);
  // Fills the captions, which were created empty; FActions must already be in place.
  Refresh();
}

void TTrayMenu::Refresh() {
  const bool Running = FActions.IsRunning();
  actStartStop->setText(Running ? Translate(QStringLiteral("Stop"))
                                 : Translate(QStringLiteral("Start")));
  // While a session runs the item means Stop and stays enabled whatever CanStart says.
  actStartStop->setEnabled(Running || FActions.CanStart());
  actShow->setText(Translate(QStringLiteral("Show window")));
  actQuit->setText(Translate(QStringLiteral("Quit")));
}
