/*
 * Finds out with blocking D-Bus calls whether the running desktop portal can serve remote input,
 * stopping at the first check that rules it out. The checks go from the bus connection to the
 * owner of the portal's name, then the interface version, then the offered device types. A failed
 * check leaves its reason in AWhy; passing them all empties it.
 */
#include "platform/eis/TPortalProbe.h"

#include <QDBusConnectionInterface>
#include <QDBusVariant>

#include "platform/eis/TPortalNames.h"

namespace {

constexpr int ProbeTimeoutMs = 3000;
constexpr uint DevicePointer = 2;

// A property of the RemoteDesktop interface, unwrapped from its variant.
bool GetProperty(const QDBusConnection& ABus, const QString& AOwner, const char* AName,
                 QDBusMessage& AReply) {
  QDBusMessage Get = QDBusMessage::createMethodCall(AOwner, PortalObject,
                                                    "org.freedesktop.DBus.Properties", "Get");
  Get << QString(RemoteDesktopInterface) << QString(AName);
  Get.setAutoStartService(false);
  // The limit holds for one property; the probe reads up to two, so those reads can block for
  // about 6 seconds together.
  AReply = ABus.call(Get, QDBus::Block, ProbeTimeoutMs);
  return AReply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

bool RemoteDesktopVersion(const QDBusMessage& AReply, uint& AVersion) {
  // The signature "v" guarantees that argument 0 exists before at(0) reads it.
  if (AReply.type() != QDBusMessage::ReplyMessage || AReply.signature() != "v") return false;
  const QVariant Value = AReply.arguments().at(0).value<QDBusVariant>().variant();
  if (Value.typeId() != QMetaType::UInt) return false;
  AVersion = Value.toUInt();
  return true;
}

bool RemoteDesktopPortalAvailable(QString& AWhy, int& AVersion) {
  return RemoteDesktopPortalAvailable(QDBusConnection::sessionBus(), AWhy, AVersion);
}

bool RemoteDesktopPortalAvailable(const QDBusConnection& ABus, QString& AWhy, int& AVersion) {
  AVersion = 0;
  if (!ABus.isConnected()) {
    AWhy = QStringLiteral("There is no session bus.");
    return false;
  }
  // Ask the owner by its unique name, so the answers all come from one peer.
  const QDBusReply<QString> Owner = ABus.interface()->serviceOwner(PortalService);
  if (!Owner.isValid() || !Owner.value().startsWith(':')) {
    AWhy = QStringLiteral("No desktop portal runs on the session bus.");
    return false;
  }
  QDBusMessage Reply;
  uint Version = 0;
  if (!GetProperty(ABus, Owner.value(), "version", Reply) ||
      !RemoteDesktopVersion(Reply, Version)) {
    AWhy = QStringLiteral("The desktop portal has no remote desktop service.");
    return false;
  }
  // Set before the version test, so the caller learns the number even of a portal that is too old.
  // The cap keeps the int from going negative: 0x80000000 becomes 0x7fffffff.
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
  if (GetProperty(ABus, Owner.value(), "AvailableDeviceTypes", Reply) && Reply.signature() == "v") {
    const QVariant Types = Reply.arguments().at(0).value<QDBusVariant>().variant();
    // Types of 5 share no bit with 2 and are turned down; 3 & 2 gives 2 and passes.
    if (Types.typeId() == QMetaType::UInt && !(Types.toUInt() & DevicePointer)) {
      AWhy = QStringLiteral("The desktop's remote desktop portal offers no pointer.");
      return false;
    }
  }
  AWhy.clear();
  return true;
}
