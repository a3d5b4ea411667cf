#include "support/TPrivateBus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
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
  FFolder = Template;
  const std::string Socket = FFolder + "/bus";
  const std::string ConfigPath = FFolder + "/bus.conf";
  {
    std::ofstream Config(ConfigPath, std::ios::trunc);
    Config << Configuration(Socket);
    if (!Config.good()) {
      FError = "cannot write " + ConfigPath;
      return;
    }
  }
  int Pipe[2];
  if (pipe2(Pipe, O_CLOEXEC) != 0) {
    FError = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  std::vector<std::string> Args = {"dbus-daemon", "--nofork", "--nosyslog",
                                   "--config-file=" + ConfigPath,
                                   "--print-address=" + std::to_string(Pipe[1])};
  std::vector<char*> Argv;
  for (std::string& Arg : Args) Argv.push_back(Arg.data());
  Argv.push_back(nullptr);
  const pid_t Parent = getpid();
  const pid_t Pid = fork();
  if (Pid < 0) {
    FError = std::string("fork: ") + std::strerror(errno);
    close(Pipe[0]);
    close(Pipe[1]);
    return;
  }
  if (Pid == 0) {
    // The bus must not outlive a crashed test.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != Parent) _exit(127);
    fcntl(Pipe[1], F_SETFD, 0);
    const int Null = open("/dev/null", O_WRONLY);
    if (Null >= 0) {
      dup2(Null, STDOUT_FILENO);
      dup2(Null, STDERR_FILENO);
    }
    execvp("dbus-daemon", Argv.data());
    _exit(127);
  }
  FPid = Pid;
  close(Pipe[1]);
  // The daemon prints its address once it accepts connections.
  std::string Printed;
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
  while (Printed.find('\n') == std::string::npos) {
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          Deadline - std::chrono::steady_clock::now())
                          .count();
    if (Left <= 0) break;
    pollfd Fd{Pipe[0], POLLIN, 0};
    const int Ready = poll(&Fd, 1, static_cast<int>(Left));
    if (Ready < 0 && errno == EINTR) continue;
    if (Ready <= 0) continue;
    char Buffer[256];
    const ssize_t Got = read(Pipe[0], Buffer, sizeof Buffer);
    if (Got < 0 && errno == EINTR) continue;
    if (Got <= 0) break;
    Printed.append(Buffer, static_cast<std::size_t>(Got));
  }
  close(Pipe[0]);
  if (Printed.find('\n') == std::string::npos) {
    FError = "dbus-daemon did not report its address (is the dbus package installed?)";
    kill(FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
    FPid = -1;
    return;
  }
  // Our own spelling: the printed one carries a guid the tests do not need.
  FAddress = "unix:path=" + Socket;
}

QDBusConnection TPrivateBus::Connect() {
  static int Counter = 0;
  const QString Name = QStringLiteral("kivo-test-%1-%2").arg(getpid()).arg(++Counter);
  FConnections << Name;
  return QDBusConnection::connectToBus(QString::fromStdString(FAddress), Name);
}
