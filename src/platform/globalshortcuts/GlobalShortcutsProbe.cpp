/*
 * Reads the interface's version property from the portal and takes 1 or more as support; a failed
 * read or a version of 0 means no.
 */
#include "platform/globalshortcuts/GlobalShortcutsProbe.h"

#include "platform/portal/PortalNames.h"
#include "platform/portal/PortalProbe.h"

bool PortalShortcutsAvailable(const QDBusConnection& AConnection, int ATimeoutMs) {
  uint Version = 0;
  return PortalPropertyUInt(AConnection, QLatin1String(PortalService),
                            PortalGlobalShortcutsInterface, "version",
                            {ATimeoutMs, QDBus::BlockWithGui, true}, Version) &&
         Version >= 1;
}
