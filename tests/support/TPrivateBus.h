#pragma once
// A D-Bus session bus of the test's own: dbus-daemon with a configuration
// written for it, listening on a socket in a temporary folder, killed when
// the object goes. Never the user's bus.
#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <string>
#include <sys/types.h>

class TPrivateBus {
 public:
  TPrivateBus();
  ~TPrivateBus();
  TPrivateBus(const TPrivateBus&) = delete;
  TPrivateBus& operator=(const TPrivateBus&) = delete;

  bool IsRunning() const { return FPid > 0 && !FAddress.empty(); }
  const std::string& Error() const { return FError; }
  // "unix:path=...", for DBUS_SESSION_BUS_ADDRESS.
  const std::string& Address() const { return FAddress; }
  // A new connection of this process to the bus, closed with the bus.
  QDBusConnection Connect();
  // An address where no bus listens.
  std::string DeadAddress() const { return "unix:path=" + FFolder + "/no-bus-here"; }

 private:
  void Start();
  pid_t FPid = -1;
  std::string FFolder;
  std::string FAddress;
  std::string FError;
  QStringList FConnections;
};
