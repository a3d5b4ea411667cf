#include "platform/portal/PortalProbe.h"

#include <QDBusMessage>
#include <QDBusVariant>

#include "platform/portal/PortalRequest.h"

bool PortalShortcutsAvailable(const QDBusConnection& AConnection, int ATimeoutMs) {
  if (!AConnection.isConnected()) return false;
  QDBusMessage Get = QDBusMessage::createMethodCall(
      QLatin1String(PortalServiceName), QLatin1String(PortalObjectPath),
      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  Get << QStringLiteral("org.freedesktop.portal.GlobalShortcuts") << QStringLiteral("version");
  const QDBusMessage Reply = AConnection.call(Get, QDBus::BlockWithGui, ATimeoutMs);
  if (Reply.type() != QDBusMessage::ReplyMessage || Reply.arguments().isEmpty()) return false;
  const QVariant Version = Reply.arguments().at(0).value<QDBusVariant>().variant();
  return Version.metaType() == QMetaType::fromType<uint>() && Version.toUInt() >= 1;
}
