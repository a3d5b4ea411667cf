/*
 * Writes a dbus-daemon configuration into a fresh folder under /tmp, starts the daemon through
 * StartReportingDaemon and keeps its pid, folder and address. Start runs once, from the
 * constructor, and leaves a failure in FError, so a caller checks IsRunning before using Connect.
 * The destructor goes backwards: connections, daemon, folder.
 */
#include "support/TPrivateBus.h"

#include "support/TReportingDaemon.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr int StartTimeoutMs = 10000;

// Anyone on this bus may own any name and talk to anyone: the tests play
// both the program and the desktop.
std::string Configuration(const std::string& ASocket) {
  return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n"
         "  <type>session</type>\n"
         "  <listen>unix:path=" + ASocket + "</listen>\n"
         "  <auth>EXTERNAL</auth>\n"
         "  <policy context=\"default\">\n"
         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n"
         "    <allow own=\"*\"/>\n"
         "  </policy>\n"
         "</busconfig>\n";
}

}  // namespace

TPrivateBus::TPrivateBus() { Start(); }

TPrivateBus::~TPrivateBus() {
  for (const QString& Name : FConnections) QDBusConnection::disconnectFromBus(Name);
  if (FPid > 0) {
    kill(FPid, SIGTERM);
    int Status = 0;
    waitpid(FPid, &Status, 0);
  }
  if (!FFolder.empty()) {
    std::error_code Ignored;
    std::filesystem::remove_all(FFolder, Ignored);
  }
}

void TPrivateBus::Start() {
  char Template[] = "/tmp/kivo-bus-XXXXXX";
  if (!mkdtemp(Template)) {
    FError = std::string("mkdtemp: ") + std::strerror(errno);
    return;
  }
  // Set as soon as the folder exists, so the destructor removes it even when a later step fails.
  FFolder = Template;
  const std::string Socket = FFolder + "/bus";
  const std::string ConfigPath = FFolder + "/bus.conf";
  {
    // The inner scope closes the file, and so flushes it, before the daemon reads it.
    std::ofstream Config(ConfigPath, std::ios::trunc);
    Config << Configuration(Socket);
    if (!Config.good()) {
      FError = "cannot write " + ConfigPath;
      return;
    }
  }
  // The daemon prints its address once it accepts connections.
  const TDaemonStart Started = StartReportingDaemon(
      [&ConfigPath](int AFd) {
        // With --nofork the daemon stays the process we forked, so FPid is the one to signal and
        // reap. Descriptor 5, say, becomes --print-address=5.
        return std::vector<std::string>{"dbus-daemon", "--nofork", "--nosyslog",
                                        "--config-file=" + ConfigPath,
                                        "--print-address=" + std::to_string(AFd)};
      },
      StartTimeoutMs);
  if (Started.Pid <= 0) {
    FError = Started.Error + " (is the dbus package installed?)";
    return;
  }
  FPid = Started.Pid;
  // Our own spelling: the printed one carries a guid the tests do not need.
  FAddress = "unix:path=" + Socket;
}

QDBusConnection TPrivateBus::Connect() {
  static int Counter = 0;
  const QString Name = QStringLiteral("kivo-test-%1-%2").arg(getpid()).arg(++Counter);
  // Qt keeps connections by name and hands back the existing one for a known name, hence the
  // counter; the destructor needs the list to close them.
  FConnections << Name;
  return QDBusConnection::connectToBus(QString::fromStdString(FAddress), Name);
}
