#pragma once
// What the session's portal offers, asked before anything is asked of the
// user: who owns the portal's name, and the properties of its interfaces
// (version, AvailableDeviceTypes...).
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

// How a synchronous probe waits.
struct TPortalWait {
  int TimeoutMs = 2000;
  // QDBus::BlockWithGui waits in a local event loop.
  QDBus::CallMode Mode = QDBus::Block;
  // Whether the bus may start the portal to answer.
  bool AutoStart = false;
};

// The unique name owning the portal's name; empty when no portal runs.
QString PortalOwner(const QDBusConnection& ABus);
// Properties.Get(AInterface, AName) on the portal object of ADestination
// (the portal's unique or well-known name), not yet sent.
QDBusMessage PortalPropertyCall(const QString& ADestination, const char* AInterface,
                                const char* AName);
// The value in a reply to Get when it is of type u; false for an error or
// a value of any other type.
bool PropertyUInt(const QDBusMessage& AReply, uint& AValue);
// Both, waiting as AWait says.
bool PortalPropertyUInt(const QDBusConnection& ABus, const QString& ADestination,
                        const char* AInterface, const char* AName, const TPortalWait& AWait,
                        uint& AValue);
