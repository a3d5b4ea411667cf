#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A dbus-daemon of the test's own, with its own configuration and socket
// folder, killed when this goes. Nothing of the user's session is touched.
class TPrivateBus {
 public:
  TPrivateBus();
  ~TPrivateBus();
  TPrivateBus(const TPrivateBus&) = delete;
  TPrivateBus& operator=(const TPrivateBus&) = delete;
  const QString& Address() const { return FAddress; }

 private:
  QTemporaryDir FDir;
  QProcess FDaemon;
  QString FAddress;
};
