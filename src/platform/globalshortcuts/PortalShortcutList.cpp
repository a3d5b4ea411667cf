/*
 * Converts the shortcut list between its C++ types and its D-Bus form. Both stream operators must
 * handle the same fields in the same order, id and then options, because that order makes up the
 * signature.
 */
#include "platform/globalshortcuts/PortalShortcutList.h"

#include <QDBusMetaType>

QDBusArgument& operator<<(QDBusArgument& AArgument, const TPortalShortcutEntry& AEntry) {
  AArgument.beginStructure();
  AArgument << AEntry.Id << AEntry.Options;
  AArgument.endStructure();
  return AArgument;
}

const QDBusArgument& operator>>(const QDBusArgument& AArgument, TPortalShortcutEntry& AEntry) {
  AArgument.beginStructure();
  AArgument >> AEntry.Id >> AEntry.Options;
  AArgument.endStructure();
  return AArgument;
}

void RegisterPortalShortcutTypes() {
  // The initialiser runs on the first call alone. It must have run before a list is sent, as
  // QtDBus marshals only types it knows.
  static const bool Registered = [] {
    qDBusRegisterMetaType<TPortalShortcutEntry>();
    qDBusRegisterMetaType<TPortalShortcutList>();
    return true;
  }();
  (void)Registered;
}

TPortalShortcutList PortalShortcutsIn(const QVariant& AValue) {
  if (!AValue.canConvert<QDBusArgument>()) return {};
  const QDBusArgument Argument = AValue.value<QDBusArgument>();
  // Anything but a(sa{sv}) would make the reader fail half way.
  if (Argument.currentSignature() != QLatin1String("a(sa{sv})")) return {};
  TPortalShortcutList List;
  Argument >> List;
  return List;
}
