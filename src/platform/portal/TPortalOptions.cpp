/*
 * Builds a{sv} option maps through chained typed setters, and unpacks handles and nested maps from
 * messages by checking the exact type before reading.
 */
#include "platform/portal/TPortalOptions.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>

TPortalOptions& TPortalOptions::Set(const QString& AKey, const QString& AValue) {
  FMap.insert(AKey, AValue);
  return *this;
}

TPortalOptions& TPortalOptions::Set(const QString& AKey, uint AValue) {
  FMap.insert(AKey, QVariant::fromValue(AValue));
  return *this;
}

QString PortalHandleIn(const QVariant& AValue) {
  if (AValue.metaType() == QMetaType::fromType<QString>()) return AValue.toString();
  if (AValue.metaType() == QMetaType::fromType<QDBusObjectPath>())
    return AValue.value<QDBusObjectPath>().path();
  return {};
}

bool DBusVariantMap(const QVariant& AValue, QVariantMap& AMap) {
  if (AValue.typeId() == QMetaType::QVariantMap) {
    AMap = AValue.toMap();
    return true;
  }
  if (AValue.userType() != qMetaTypeId<QDBusArgument>()) return false;
  const QDBusArgument Arg = AValue.value<QDBusArgument>();
  // The signature is compared before anything is extracted, so another dictionary, such as a{ss},
  // is refused and AMap stays untouched.
  if (Arg.currentSignature() != QLatin1String("a{sv}")) return false;
  Arg >> AMap;
  return true;
}
