#include "remote/TRemoteClient.h"

#include <QDBusError>
#include <QDBusMessage>

#include "remote/RemoteNames.h"

QString RemoteMethodOf(TRemoteCommand ACommand) {
  switch (ACommand) {
    case TRemoteCommand::rcStart:
      return QStringLiteral("Start");
    case TRemoteCommand::rcStop:
      return QStringLiteral("Stop");
    case TRemoteCommand::rcToggle:
      return QStringLiteral("Toggle");
    case TRemoteCommand::rcRecord:
      return QStringLiteral("Record");
    case TRemoteCommand::rcActivate:
      break;
  }
  return QStringLiteral("Activate");
}

TSendResult SendRemoteCommand(const QDBusConnection& AConnection, TRemoteCommand ACommand,
                              int ATimeoutMs) {
  if (!AConnection.isConnected())
    return {TSendOutcome::soNoBus, AConnection.lastError().message()};
  QDBusMessage Call = QDBusMessage::createMethodCall(RemoteServiceName(), RemoteObjectPath(),
                                                     RemoteInterfaceName(),
                                                     RemoteMethodOf(ACommand));
  // Nothing is started on demand: a command is for a program already running.
  Call.setAutoStartService(false);
  const QDBusMessage Reply = AConnection.call(Call, QDBus::BlockWithGui, ATimeoutMs);
  if (Reply.type() == QDBusMessage::ReplyMessage) return {};
  const QDBusError Error(Reply);
  const QString Detail = Error.name() + QStringLiteral(": ") + Error.message();
  // The bus says NameHasNoOwner for a name nobody holds when nothing may be
  // started for it; Qt has no value of its own for that one.
  if (Error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
    return {TSendOutcome::soNoInstance, Detail};
  switch (Error.type()) {
    case QDBusError::ServiceUnknown:
      return {TSendOutcome::soNoInstance, Detail};
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
      return {TSendOutcome::soNoAnswer, Detail};
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
      return {TSendOutcome::soNoBus, Detail};
    default:
      return {TSendOutcome::soRefused, Detail};
  }
}
