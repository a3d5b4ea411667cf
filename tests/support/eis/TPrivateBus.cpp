/*
 * Writes a bus configuration into a temporary folder, starts dbus-daemon on it and blocks until
 * the daemon prints its address. Any failure on the way throws, so a constructed object has an
 * address to connect to.
 */
#include "eis/TPrivateBus.h"

#include <QFile>
#include <stdexcept>

TPrivateBus::TPrivateBus() {
  if (!FDir.isValid()) throw std::runtime_error("no temporary folder for the bus");
  const QString Config = FDir.filePath("bus.conf");
  QFile File(Config);
  if (!File.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the bus config");
  // The daemon picks the socket's name inside the folder, so the address must be read back from
  // it. Any name may be owned, which lets the fake portal claim its service.
  File.write(
      QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                     "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig>\n"
                     "  <type>session</type>\n"
                     "  <listen>unix:dir=%1</listen>\n"
                     "  <auth>EXTERNAL</auth>\n"
                     "  <policy context=\"default\">\n"
                     "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                     "    <allow eavesdrop=\"true\"/>\n"
                     "    <allow own=\"*\"/>\n"
                     "  </policy>\n"
                     "</busconfig>\n")
          .arg(FDir.path())
          .toUtf8());
  File.close();
  FDaemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Without a fork the daemon stays our child, within reach of terminate.
  FDaemon.start("dbus-daemon",
                {"--config-file=" + Config, "--nofork", "--nopidfile", "--print-address=1"});
  if (!FDaemon.waitForStarted(5000)) throw std::runtime_error("dbus-daemon did not start");
  while (!FDaemon.canReadLine())
    if (!FDaemon.waitForReadyRead(5000)) throw std::runtime_error("dbus-daemon gave no address");
  FAddress = QString::fromUtf8(FDaemon.readLine()).trimmed();
}

TPrivateBus::~TPrivateBus() {
  FDaemon.terminate();
  if (!FDaemon.waitForFinished(3000)) {
    FDaemon.kill();
    FDaemon.waitForFinished(3000);
  }
}
