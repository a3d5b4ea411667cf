#pragma once
#include <QDBusConnection>

// Whether the session's portal offers global shortcuts: it answers for the
// version of org.freedesktop.portal.GlobalShortcuts. Waits at most
// ATimeoutMs, in a local event loop; the bus may start the portal for it.
bool PortalShortcutsAvailable(const QDBusConnection& AConnection, int ATimeoutMs = 2000);
