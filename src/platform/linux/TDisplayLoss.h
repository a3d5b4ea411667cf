#pragma once
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <thread>

// The kind of display server a connection talks to.
enum class TDisplayServer : std::uint8_t { dsX11, dsWayland };

// How the program learns that its display server has gone. Left to
// themselves, Xlib, libwayland and Qt's platform plugins end the process
// from whichever thread noticed first (two threads doing so at once crash
// it). Every connection of ours reports here instead, from any thread, as
// often as it notices, and goes quiet; the first report reaches OnLoss once,
// on the thread of the application object, at a turn of its event loop.
//
// One watch at a time is the process's (the previous one comes back when it
// goes); with none, reports are dropped.
class TDisplayLoss {
 public:
  using TOnLoss = std::function<void(TDisplayServer AServer, const QString& AName)>;

  // Needs the Qt application object, on its thread.
  explicit TDisplayLoss(TOnLoss AOnLoss);
  ~TDisplayLoss();
  TDisplayLoss(const TDisplayLoss&) = delete;
  TDisplayLoss& operator=(const TDisplayLoss&) = delete;

  // Any thread, any number of times. AName: the display as the user would
  // recognise it (":1", "wayland-1").
  static void Report(TDisplayServer AServer, const QString& AName);
  // Whether the watch has had a report.
  bool Reported() const;

  // Qt's own connection to the display: Qt says in a warning that it broke
  // and ends the process as soon as the warning returns, from its own event
  // loop or thread. That warning, or any warning of Qt's X11 platform once
  // its connection has failed, becomes a report whose OnLoss runs at once,
  // on that thread (so OnLoss should not return), instead of the warning.
  void WatchQtConnection();

 private:
  // Whether AMessage is Qt's warning that its display connection broke, and
  // of which server.
  static bool IsQtConnectionLoss(const QString& AMessage, TDisplayServer& AServer);
  // Runs OnLoss for the first report unless it has run; AWait: or waits
  // while it runs on another thread.
  void RunOnLoss(bool AWait);
  static void OnQtMessage(QtMsgType AType, const QMessageLogContext& AContext,
                          const QString& AMessage);

  TOnLoss FOnLoss;
  TDisplayLoss* FPrevious = nullptr;
  bool FWatchesQt = false;
  // Guarded by the module's lock.
  bool FReported = false;
  bool FRan = false;
  bool FDone = false;  // OnLoss has returned
  std::thread::id FRunner;
  TDisplayServer FServer = TDisplayServer::dsX11;
  QString FName;
  QObject FContext;  // queued runs die with the watch
};
