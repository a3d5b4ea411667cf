/*
 * Runs a chain of checks: bus connection, portal owner, interface version, device types. The first
 * that fails writes its sentence to AWhy and ends the call; passing them all clears AWhy.
 */
#include "platform/eis/RemoteDesktopProbe.h"

#include "platform/portal/PortalNames.h"
#include "platform/portal/PortalProbe.h"

namespace {

constexpr TPortalWait ProbeWait{3000, QDBus::Block, false};
constexpr uint DevicePointer = 2;

}  // namespace

bool RemoteDesktopPortalAvailable(QString& AWhy, int& AVersion) {
  return RemoteDesktopPortalAvailable(QDBusConnection::sessionBus(), AWhy, AVersion);
}

bool RemoteDesktopPortalAvailable(const QDBusConnection& ABus, QString& AWhy, int& AVersion) {
  // Zeroed first, so the returns before the version has been read leave 0 behind.
  AVersion = 0;
  if (!ABus.isConnected()) {
    AWhy = QStringLiteral("There is no session bus.");
    return false;
  }
  // Ask the owner by its unique name, so the answers all come from one peer.
  const QString Owner = PortalOwner(ABus);
  if (Owner.isEmpty()) {
    AWhy = QStringLiteral("No desktop portal runs on the session bus.");
    return false;
  }
  uint Version = 0;
  if (!PortalPropertyUInt(ABus, Owner, PortalRemoteDesktopInterface, "version", ProbeWait,
                          Version)) {
    AWhy = QStringLiteral("The desktop portal has no remote desktop service.");
    return false;
  }
  // Capped because a larger value would not fit an int: 0x80000000 is reported as 0x7fffffff. A
  // version that is too low still reaches the caller, beside the false answer.
  AVersion = Version > 0x7fffffffu ? 0x7fffffff : static_cast<int>(Version);
  if (Version < MinRemoteDesktopVersion) {
    AWhy = QStringLiteral(
               "The desktop's remote desktop portal is version %1; input needs "
               "version %2 (ConnectToEIS).")
               .arg(Version)
               .arg(MinRemoteDesktopVersion);
    return false;
  }
  // Older portals leave this property out; its absence does not rule them out.
  uint Types = 0;
  // Refuses only when the read succeeds and the pointer bit is clear: 1 & 2 is 0 and fails, 3 & 2
  // is 2 and passes.
  if (PortalPropertyUInt(ABus, Owner, PortalRemoteDesktopInterface, "AvailableDeviceTypes",
                         ProbeWait, Types) &&
      !(Types & DevicePointer)) {
    AWhy = QStringLiteral("The desktop's remote desktop portal offers no pointer.");
    return false;
  }
  AWhy.clear();
  return true;
}
