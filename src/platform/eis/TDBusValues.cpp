/*
 * Turns a variant into a map, leaving AMap untouched when it returns false.
 */
#include "platform/eis/TDBusValues.h"

#include <QDBusArgument>
#include <QDBusMetaType>

bool DBusVariantMap(const QVariant& AValue, QVariantMap& AMap) {
  if (AValue.typeId() == QMetaType::QVariantMap) {
    AMap = AValue.toMap();
    return true;
  }
  if (AValue.userType() != qMetaTypeId<QDBusArgument>()) return false;
  const QDBusArgument Arg = AValue.value<QDBusArgument>();
  // Checked before extracting, since operator>> returns no success flag.
  if (Arg.currentSignature() != QLatin1String("a{sv}")) return false;
  Arg >> AMap;
  return true;
}
