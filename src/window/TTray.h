#pragma once
// The notification-area icon, shown for the whole life of the window, with
// its context menu; hiding the window to it and bringing it back.
#include <QObject>
#include <functional>

#include "window/TTrayMenu.h"

class QIcon;
class QSystemTrayIcon;
class QWidget;
class TWindowPlacement;

class TTray : public QObject {
 public:
  // AShownAgain runs when a hidden window comes back (a window manager
  // forgets the stacking state of a window it unmapped); AClicked when the
  // icon is clicked.
  TTray(QWidget& AWindow, TWindowPlacement& APlacement, const QIcon& AIcon, TTrayActions AMenu,
        std::function<void()> AShownAgain, std::function<void()> AClicked);

  // Hides the window; without a notification area it only minimises, so
  // the taskbar still reaches it.
  void HideWindow();
  // Shows the window again, in front.
  void RestoreWindow();
  // The menu's captions in the current language and state.
  void Refresh();

 private:
  QWidget& FWindow;
  TWindowPlacement& FPlacement;
  std::function<void()> FShownAgain;
  QSystemTrayIcon* FIcon = nullptr;  // both owned by the window
  TTrayMenu* FMenu = nullptr;
};
