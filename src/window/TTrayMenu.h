#pragma once
// The notification-area icon's context menu: Start or Stop, whichever
// applies, Show window and Quit. It owns no state of the window: it asks
// through its actions what applies when it opens.
#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

struct TTrayActions {
  std::function<bool()> IsRunning;  // a session (or its start delay) runs
  std::function<bool()> CanStart;   // nothing else (a recording) is in the way
  std::function<void()> Start;
  std::function<void()> Stop;
  std::function<void()> Show;
  std::function<void()> Quit;
};

class TTrayMenu : public QObject {
 public:
  TTrayMenu(QSystemTrayIcon* AIcon, TTrayActions AActions, QWidget* AParent);

  // Captions and states as they apply now; also run as the menu opens.
  void Refresh();
  QMenu* Menu() const { return FMenu; }

  QAction* actStartStop = nullptr;
  QAction* actShow = nullptr;
  QAction* actQuit = nullptr;

 private:
  TTrayActions FActions;
  QMenu* FMenu = nullptr;
};
