#pragma once
#include <QVariant>
#include <QVariantMap>

// An a{sv} from a D-Bus message: Qt hands dictionaries over still marshalled.
// False when AValue is anything else.
bool DBusVariantMap(const QVariant& AValue, QVariantMap& AMap);
