/*
 * Asks the bus synchronously who owns the portal's name and what its properties hold. A property
 * read is built, sent and checked in separate steps, so a caller that sends the call its own way
 * can still use the first and the last.
 */
#include "platform/portal/PortalProbe.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusVariant>

#include "platform/portal/PortalNames.h"

QString PortalOwner(const QDBusConnection& ABus) {
  if (!ABus.isConnected()) return {};
  const QDBusReply<QString> Owner = ABus.interface()->serviceOwner(QLatin1String(PortalService));
  // A unique name starts with ':', so any other owner string counts as no portal.
  return Owner.isValid() && Owner.value().startsWith(u':') ? Owner.value() : QString();
}

QDBusMessage PortalPropertyCall(const QString& ADestination, const char* AInterface,
                                const char* AName) {
  QDBusMessage Get =
      QDBusMessage::createMethodCall(ADestination, QLatin1String(PortalObject),
                                     QLatin1String(PropertiesInterface), QStringLiteral("Get"));
  Get << QString::fromLatin1(AInterface) << QString::fromLatin1(AName);
  return Get;
}

bool PropertyUInt(const QDBusMessage& AReply, uint& AValue) {
  if (AReply.type() != QDBusMessage::ReplyMessage || AReply.signature() != QLatin1String("v"))
    return false;
  const QVariant Value = AReply.arguments().at(0).value<QDBusVariant>().variant();
  // The exact type is required because toUInt would also convert a string such as "4". AValue
  // stays unchanged on failure.
  if (Value.metaType() != QMetaType::fromType<uint>()) return false;
  AValue = Value.toUInt();
  return true;
}

bool PortalPropertyUInt(const QDBusConnection& ABus, const QString& ADestination,
                        const char* AInterface, const char* AName, const TPortalWait& AWait,
                        uint& AValue) {
  if (!ABus.isConnected()) return false;
  QDBusMessage Get = PortalPropertyCall(ADestination, AInterface, AName);
  Get.setAutoStartService(AWait.AutoStart);
  return PropertyUInt(ABus.call(Get, AWait.Mode, AWait.TimeoutMs), AValue);
}
