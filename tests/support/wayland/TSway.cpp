/*
 * Starts a headless sway in a temporary folder and counts it as started only when clients can use
 * it. Start writes the config, forks, then polls for the Wayland socket, the output layout and, if
 * wanted, the X display, all against one deadline. A failure after the fork puts the reason and
 * the end of the log in FError before Stop clears up. FPid is sway's process until it is reaped,
 * and FClients lists the children of SpawnClient, which Stop ends before sway.
 */
#include "support/wayland/TSway.h"

#include <wayland-client.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "xdg-output-unstable-v1-client-protocol.h"

// Last, and its Status macro undone: the code below names its own.
#include <X11/Xlib.h>
#undef Status

namespace {

// One budget for all of Start's waits: a socket found after 2000 ms leaves 13000 ms for the
// outputs and XWayland together.
constexpr int StartTimeoutMs = 15000;
constexpr uid_t Nobody = 65534;

bool RunningAsRoot() { return geteuid() == 0; }

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// In a child after fork: become the compositor's user and die with the test.
void BecomeCompositorUser(pid_t AParent) {
  if (RunningAsRoot()) {
    // Groups go first, then the group ids, then the user ids: once the user is no longer root the
    // process may not change its groups. Setting the real, effective and saved ids leaves no way
    // back to root.
    if (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0 ||
        setresuid(Nobody, Nobody, Nobody) != 0)
      _exit(126);
  }
  // Changing credentials clears the death signal; set it afterwards.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The test may have died between fork and prctl, and then no death signal would come. The child
  // has a new parent by then, so AParent, read before the fork, no longer matches.
  if (getppid() != AParent) _exit(127);
}

// The result points into AStrings, which must outlive it unchanged; the closing null is how exec
// finds the end.
std::vector<char*> Pointers(std::vector<std::string>& AStrings) {
  std::vector<char*> Result;
  for (std::string& S : AStrings) Result.push_back(S.data());
  Result.push_back(nullptr);
  return Result;
}

// The layout as a fresh client sees it: whether every output is in place.
struct TLayoutProbe {
  struct TOut {
    wl_output* Output = nullptr;
    zxdg_output_v1* Xdg = nullptr;
    // Zeros instead of the default 1280x720, so an output that has reported nothing cannot pass
    // for a wanted one of default size.
    TSwayOutput Seen{0, 0, 0, 0};
  };
  std::vector<TOut> Outputs;
  zxdg_output_manager_v1* Manager = nullptr;
};

// Each call connects anew: one roundtrip collects the globals, a second brings the positions and
// sizes. A failure at either gives false, so WaitForOutputs can simply try again.
bool LayoutMatches(const std::string& ASocket, const std::vector<TSwayOutput>& AWanted) {
  wl_display* Display = wl_display_connect(ASocket.c_str());
  if (!Display) return false;
  TLayoutProbe Probe;
  static const wl_registry_listener RegistryListener = {
      [](void* AData, wl_registry* ARegistry, std::uint32_t AName, const char* AInterface,
         std::uint32_t) {
        auto* P = static_cast<TLayoutProbe*>(AData);
        if (!std::strcmp(AInterface, wl_output_interface.name))
          P->Outputs.push_back(
              {static_cast<wl_output*>(wl_registry_bind(ARegistry, AName, &wl_output_interface, 1)),
               nullptr,
               {0, 0, 0, 0}});
        else if (!std::strcmp(AInterface, zxdg_output_manager_v1_interface.name))
          P->Manager = static_cast<zxdg_output_manager_v1*>(
              wl_registry_bind(ARegistry, AName, &zxdg_output_manager_v1_interface, 2));
      },
      [](void*, wl_registry*, std::uint32_t) {}};
  static const zxdg_output_v1_listener XdgListener = {
      [](void* AData, zxdg_output_v1*, std::int32_t AX, std::int32_t AY) {
        auto* Seen = static_cast<TSwayOutput*>(AData);
        Seen->X = AX;
        Seen->Y = AY;
      },
      [](void* AData, zxdg_output_v1*, std::int32_t AWidth, std::int32_t AHeight) {
        auto* Seen = static_cast<TSwayOutput*>(AData);
        Seen->Width = AWidth;
        Seen->Height = AHeight;
      },
      [](void*, zxdg_output_v1*) {}, [](void*, zxdg_output_v1*, const char*) {},
      [](void*, zxdg_output_v1*, const char*) {}};
  wl_registry* Registry = wl_display_get_registry(Display);
  wl_registry_add_listener(Registry, &RegistryListener, &Probe);
  bool Ok =
      wl_display_roundtrip(Display) >= 0 && Probe.Manager && Probe.Outputs.size() == AWanted.size();
  if (Ok) {
    // Listeners are added only after the outputs are collected, because each holds the address of
    // a Seen inside the vector, which push_back could move.
    for (auto& Out : Probe.Outputs) {
      Out.Xdg = zxdg_output_manager_v1_get_xdg_output(Probe.Manager, Out.Output);
      zxdg_output_v1_add_listener(Out.Xdg, &XdgListener, &Out.Seen);
    }
    Ok = wl_display_roundtrip(Display) >= 0;
  }
  // Announcement order is not necessarily HEADLESS-1 first: match as sets.
  for (const TSwayOutput& Want : AWanted) {
    // With the counts equal, finding each wanted rectangle rules out a stray output, as long as
    // the wanted ones differ.
    bool Found = false;
    for (const auto& Out : Probe.Outputs)
      Found = Found || (Out.Seen.X == Want.X && Out.Seen.Y == Want.Y &&
                        Out.Seen.Width == Want.Width && Out.Seen.Height == Want.Height);
    Ok = Ok && Found;
  }
  wl_display_disconnect(Display);
  return Ok;
}

}  // namespace

TSway::TSway(std::vector<TSwayOutput> AOutputs, bool AWithXWayland)
    : FOutputs(std::move(AOutputs)), FWithXWayland(AWithXWayland) {
  if (FOutputs.empty()) FOutputs.push_back(TSwayOutput{});
  Start();
}

TSway::~TSway() { Stop(); }

void TSway::Start() {
  char Template[] = "/tmp/kivo-sway-XXXXXX";
  if (!mkdtemp(Template)) {
    FError = std::string("mkdtemp: ") + std::strerror(errno);
    return;
  }
  FDir = Template;
  // mkdtemp makes the folder 0700; sway's user must get through it to the config and the runtime
  // folder.
  chmod(FDir.c_str(), 0755);
  FRuntimeDir = FDir + "/runtime";
  mkdir(FRuntimeDir.c_str(), 0700);
  if (RunningAsRoot() && chown(FRuntimeDir.c_str(), Nobody, Nobody) != 0) {
    FError = std::string("chown runtime folder: ") + std::strerror(errno);
    return;
  }
  const std::string Config = FDir + "/config";
  {
    std::ofstream Out(Config);
    if (FWithXWayland)
      // sway passes its DISPLAY to what it runs; the runtime folder is the
      // one place its user can write.
      Out << "xwayland force\nexec sh -c 'printf %s \"$DISPLAY\" > " << FRuntimeDir
          << "/x-display'\n";
    else
      Out << "xwayland disable\n";
    for (std::size_t I = 0; I < FOutputs.size(); ++I)
      Out << "output HEADLESS-" << I + 1 << " resolution " << FOutputs[I].Width << "x"
          << FOutputs[I].Height << " position " << FOutputs[I].X << " " << FOutputs[I].Y << "\n";
  }
  const std::string Log = FDir + "/sway.log";

  std::vector<std::string> Args = {"sway", "-c", Config};
  // This is sway's whole environment, so the test's own DISPLAY or WAYLAND_DISPLAY does not reach
  // it. The number of headless outputs must equal FOutputs.size(), or LayoutMatches cannot
  // succeed.
  std::vector<std::string> Env = {"PATH=/usr/local/bin:/usr/bin:/bin",
                                  "HOME=" + FDir,
                                  "XDG_RUNTIME_DIR=" + FRuntimeDir,
                                  "WLR_BACKENDS=headless",
                                  "WLR_HEADLESS_OUTPUTS=" + std::to_string(FOutputs.size()),
                                  "WLR_LIBINPUT_NO_DEVICES=1",
                                  "WLR_RENDERER=pixman"};
  std::vector<char*> Argv = Pointers(Args);
  std::vector<char*> Envp = Pointers(Env);
  const pid_t Parent = getpid();
  const pid_t Pid = fork();
  if (Pid < 0) {
    FError = std::string("fork: ") + std::strerror(errno);
    return;
  }
  if (Pid == 0) {
    // The log is opened before the change of user: under root FDir belongs to root, and nobody
    // could not create a file in it.
    const int LogFd = open(Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int Null = open("/dev/null", O_RDONLY);
    if (LogFd >= 0) {
      dup2(LogFd, STDOUT_FILENO);
      dup2(LogFd, STDERR_FILENO);
    }
    if (Null >= 0) dup2(Null, STDIN_FILENO);
    BecomeCompositorUser(Parent);
    if (chdir(FDir.c_str()) != 0) _exit(126);
    // The PATH searched for sway is the test's own, not the one in Envp.
    execvpe("sway", Argv.data(), Envp.data());
    _exit(127);
  }
  FPid = Pid;

  const std::int64_t Deadline = NowMs() + StartTimeoutMs;
  while (NowMs() < Deadline && FDisplayName.empty()) {
    if (!IsAlive()) {
      // The log must be read before Stop, which deletes it with the folder.
      FError = "sway exited at start (is it installed?)" + LogTail();
      Stop();
      return;
    }
    std::error_code Ec;
    for (const auto& Entry : std::filesystem::directory_iterator(FRuntimeDir, Ec)) {
      const std::string Name = Entry.path().filename().string();
      // Takes "wayland-1" but not its lock file "wayland-1.lock", which the dot gives away.
      if (Name.rfind("wayland-", 0) == 0 && Name.find('.') == std::string::npos &&
          Entry.is_socket())
        FDisplayName = Name;
    }
    if (FDisplayName.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (FDisplayName.empty()) {
    FError = "sway made no socket within the time-out" + LogTail();
    Stop();
    return;
  }
  // The socket can appear before the outputs are in place. A deadline already passed is clamped to
  // 0, which makes the wait fail at once.
  if (!WaitForOutputs(static_cast<int>(std::max<std::int64_t>(0, Deadline - NowMs())))) {
    FError = "sway's outputs did not take their places" + LogTail();
    Stop();
    return;
  }
  if (FWithXWayland &&
      !WaitForXWayland(static_cast<int>(std::max<std::int64_t>(0, Deadline - NowMs())))) {
    FError = "XWayland did not come up" + LogTail();
    Stop();
  }
}

bool TSway::WaitForXWayland(int ATimeoutMs) {
  const std::int64_t Deadline = NowMs() + ATimeoutMs;
  while (NowMs() < Deadline && FXDisplay.empty()) {
    std::ifstream In(FRuntimeDir + "/x-display");
    std::getline(In, FXDisplay);
    if (FXDisplay.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (FXDisplay.empty()) return false;
  // XWayland admits only the compositor's user: as that user, let ours in.
  const pid_t Parent = getpid();
  while (NowMs() < Deadline) {
    // Only a child may change user, since the test process must keep its own. It exits with 1
    // while the X server does not answer yet, and the loop tries again after 50 ms.
    const pid_t Pid = fork();
    if (Pid < 0) return false;
    if (Pid == 0) {
      BecomeCompositorUser(Parent);
      Display* D = XOpenDisplay(FXDisplay.c_str());
      if (!D) _exit(1);
      char Type[] = "localuser";
      char Value[] = "root";
      XServerInterpretedAddress Address;
      Address.type = Type;
      Address.typelength = static_cast<int>(sizeof Type - 1);
      Address.value = Value;
      Address.valuelength = static_cast<int>(sizeof Value - 1);
      XHostAddress Host{FamilyServerInterpreted, static_cast<int>(sizeof Address),
                        reinterpret_cast<char*>(&Address)};
      XAddHost(D, &Host);
      // XAddHost only queues the request; XSync waits until the server has handled it.
      XSync(D, False);
      XCloseDisplay(D);
      _exit(0);
    }
    // Were an interrupted wait not repeated, the 0 set here would pass for a successful exit.
    int ChildStatus = 0;
    while (waitpid(Pid, &ChildStatus, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(ChildStatus) && WEXITSTATUS(ChildStatus) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool TSway::WaitForOutputs(int ATimeoutMs) {
  const std::int64_t Deadline = NowMs() + ATimeoutMs;
  while (NowMs() < Deadline) {
    if (LayoutMatches(SocketPath(), FOutputs)) return true;
    if (!IsAlive()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// waitpid gives 0 while sway runs and its pid once it has ended. That call also reaps it, so FPid
// is cleared at once: the number may come to belong to another process.
bool TSway::IsAlive() {
  if (FPid <= 0) return false;
  int Status = 0;
  const pid_t Done = waitpid(FPid, &Status, WNOHANG);
  if (Done == FPid) {
    FPid = -1;
    return false;
  }
  return true;
}

// FDisplayName stays, but IsRunning turns false through FPid. The clients are left in FClients for
// Stop.
void TSway::Kill() {
  if (FPid <= 0) return;
  kill(FPid, SIGKILL);
  waitpid(FPid, nullptr, 0);
  FPid = -1;
}

// Returns the child's pid, or -1 for an empty AArgv or a failed fork. A program that cannot be
// executed shows up only later, as exit code 127 of the child.
pid_t TSway::SpawnClient(const std::vector<std::string>& AArgv, int AStdout) const {
  if (AArgv.empty()) return -1;
  std::vector<std::string> Args = AArgv;
  if (RunningAsRoot()) {
    // The build tree may lie where the compositor's user cannot read; a copy
    // in our own folder is always reachable.
    const std::filesystem::path Copy =
        std::filesystem::path(FDir) / std::filesystem::path(Args[0]).filename();
    std::error_code Ec;
    std::filesystem::copy_file(Args[0], Copy, std::filesystem::copy_options::overwrite_existing,
                               Ec);
    if (!Ec) {
      chmod(Copy.c_str(), 0755);
      Args[0] = Copy.string();
    }
  }
  std::vector<std::string> Env = {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + FDir,
                                  "XDG_RUNTIME_DIR=" + FRuntimeDir,
                                  "WAYLAND_DISPLAY=" + FDisplayName};
  std::vector<char*> Argv = Pointers(Args);
  std::vector<char*> Envp = Pointers(Env);
  const pid_t Parent = getpid();
  const pid_t Pid = fork();
  if (Pid != 0) {
    if (Pid > 0) FClients.push_back(Pid);
    return Pid;
  }
  const int Null = open("/dev/null", O_RDWR);
  dup2(AStdout >= 0 ? AStdout : Null, STDOUT_FILENO);
  if (Null >= 0) dup2(Null, STDIN_FILENO);
  BecomeCompositorUser(Parent);
  // execve does not search PATH, so AArgv[0] must be a path.
  execve(Argv[0], Argv.data(), Envp.data());
  _exit(127);
}

bool TSway::Command(const std::string& ACommand) const {
  std::string Socket;
  std::error_code Ec;
  for (const auto& Entry : std::filesystem::directory_iterator(FRuntimeDir, Ec)) {
    const std::string Name = Entry.path().filename().string();
    if (Name.rfind("sway-ipc.", 0) == 0) Socket = Entry.path().string();
  }
  if (Socket.empty()) return false;
  std::vector<std::string> Args = {"swaymsg", "-q", "-s", Socket, "--", ACommand};
  std::vector<char*> Argv = Pointers(Args);
  const pid_t Pid = fork();
  if (Pid < 0) return false;
  if (Pid == 0) {
    execvp("swaymsg", Argv.data());
    _exit(127);
  }
  int Status = 0;
  while (waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

std::string TSway::LogTail() const {
  std::ifstream In(FDir + "/sway.log");
  std::vector<std::string> Lines;
  for (std::string Line; std::getline(In, Line);) Lines.push_back(Line);
  std::ostringstream Out;
  Out << "; sway's log ends:";
  // Of 20 lines it starts at index 12, of 5 at 0; the size is tested first because the unsigned
  // difference would wrap.
  for (std::size_t I = Lines.size() > 8 ? Lines.size() - 8 : 0; I < Lines.size(); ++I)
    Out << "\n  " << Lines[I];
  return Out.str();
}

void TSway::Stop() {
  // Reaps a child that has already ended; a running one gets SIGTERM, about 5 seconds to go, then
  // SIGKILL. A pid that is no longer our child gets no signal, as waitpid returns -1 for it.
  const auto End = [](pid_t APid) {
    // A client may have been reaped by whoever started it.
    if (waitpid(APid, nullptr, WNOHANG) != 0) return;
    kill(APid, SIGTERM);
    const std::int64_t Deadline = NowMs() + 5000;
    for (;;) {
      const pid_t Done = waitpid(APid, nullptr, WNOHANG);
      if (Done == APid || (Done < 0 && errno != EINTR)) return;
      if (NowMs() > Deadline) {
        kill(APid, SIGKILL);
        waitpid(APid, nullptr, 0);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  for (const pid_t Client : FClients) End(Client);
  FClients.clear();
  if (FPid > 0) End(FPid);
  FPid = -1;
  FDisplayName.clear();
  FXDisplay.clear();
  if (!FDir.empty()) {
    std::error_code Ec;
    std::filesystem::remove_all(FDir, Ec);
  }
}
