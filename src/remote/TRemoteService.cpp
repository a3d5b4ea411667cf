#include "remote/TRemoteService.h"

#include <QDBusConnectionInterface>
#include <QDBusError>

#include "remote/RemoteNames.h"

TRemoteService::TRemoteService(const QDBusConnection& AConnection) : FConnection(AConnection) {}

TRemoteService::~TRemoteService() { Release(); }

TRemoteService::TClaim TRemoteService::Claim() {
  Release();
  FError.clear();
  if (!FConnection.isConnected()) {
    FError = FConnection.lastError().message();
    return clNoBus;
  }
  // The object first: a second start that finds the name taken may call
  // Activate at once, before this instance has shown its window.
  FObjectRegistered = FConnection.registerObject(RemoteObjectPath(), RemoteInterfaceName(), this,
                                                 QDBusConnection::ExportScriptableSlots);
  if (!FObjectRegistered) {
    FError = QStringLiteral("object path %1 already in use").arg(RemoteObjectPath());
    return clFailed;
  }
  QDBusConnectionInterface* Bus = FConnection.interface();
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> Reply =
      Bus->registerService(RemoteServiceName(), QDBusConnectionInterface::DontQueueService,
                           QDBusConnectionInterface::DontAllowReplacement);
  if (!Reply.isValid()) {
    FError = Reply.error().message();
    Release();
    return clFailed;
  }
  if (Reply.value() != QDBusConnectionInterface::ServiceRegistered) {
    Release();
    return clTaken;
  }
  FNameOwned = true;
  return clOwned;
}

void TRemoteService::Release() {
  // A bus that has gone took the name with it.
  if (FNameOwned && FConnection.interface())
    FConnection.interface()->unregisterService(RemoteServiceName());
  if (FObjectRegistered) FConnection.unregisterObject(RemoteObjectPath());
  FNameOwned = false;
  FObjectRegistered = false;
}

void TRemoteService::Queue(TRemoteCommand ACommand) {
  // The answer goes out now, before the command can open a message box.
  if (calledFromDBus()) {
    setDelayedReply(true);
    connection().send(message().createReply());
  }
  QMetaObject::invokeMethod(
      this,
      [this, ACommand] {
        if (OnCommand) OnCommand(ACommand);
      },
      Qt::QueuedConnection);
}

void TRemoteService::Start() { Queue(TRemoteCommand::rcStart); }
void TRemoteService::Stop() { Queue(TRemoteCommand::rcStop); }
void TRemoteService::Toggle() { Queue(TRemoteCommand::rcToggle); }
void TRemoteService::Record() { Queue(TRemoteCommand::rcRecord); }
void TRemoteService::Activate() { Queue(TRemoteCommand::rcActivate); }
