#pragma once
// The running program's remote control on the session bus: the methods
// Start, Stop, Toggle, Record and Activate, none with arguments, under
// RemoteObjectPath() and RemoteInterfaceName(). A call with any other
// signature is refused by the bus layer. Each call is answered at once and
// its command handed to OnCommand from the event loop, so a message box the
// command opens never holds up the caller.
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <functional>

#include "remote/TRemoteCommand.h"

class TRemoteService : public QObject, protected QDBusContext {
  Q_OBJECT

 public:
  enum TClaim : std::uint8_t {
    clOwned,  // the name is ours; commands arrive
    clTaken,  // another instance holds the name
    clNoBus,  // no session bus
    clFailed  // the bus refused for another reason (Error())
  };

  explicit TRemoteService(const QDBusConnection& AConnection);
  ~TRemoteService() override;

  // Exports the object, then asks for the name without queueing for it.
  TClaim Claim();
  QString Error() const { return FError; }

  std::function<void(TRemoteCommand)> OnCommand;

 public Q_SLOTS:
  Q_SCRIPTABLE void Start();
  Q_SCRIPTABLE void Stop();
  Q_SCRIPTABLE void Toggle();
  Q_SCRIPTABLE void Record();
  Q_SCRIPTABLE void Activate();

 private:
  void Queue(TRemoteCommand ACommand);
  void Release();

  QDBusConnection FConnection;
  bool FObjectRegistered = false;
  bool FNameOwned = false;
  QString FError;
};
