#pragma once
// The portal's list of shortcuts, a(sa{sv}): each an id with its options
// (description, preferred_trigger going out; trigger_description coming
// back).
#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

struct TPortalShortcutEntry {
  QString Id;
  QVariantMap Options;
};
using TPortalShortcutList = QList<TPortalShortcutEntry>;

QDBusArgument& operator<<(QDBusArgument& AArgument, const TPortalShortcutEntry& AEntry);
const QDBusArgument& operator>>(const QDBusArgument& AArgument, TPortalShortcutEntry& AEntry);

Q_DECLARE_METATYPE(TPortalShortcutEntry)

// Registers both types with the D-Bus type system; once is enough.
void RegisterPortalShortcutTypes();
// The list in a received value (a QDBusArgument); empty when it is none.
TPortalShortcutList PortalShortcutsIn(const QVariant& AValue);
