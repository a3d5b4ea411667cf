#include "support/TXvfb.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {
constexpr int StartTimeoutMs = 15000;
}

TXvfb::TXvfb(std::vector<TScreenSize> AScreens) : FScreens(std::move(AScreens)) {
  if (FScreens.empty()) FScreens.push_back({1280, 1024});
  Start();
}

TXvfb::~TXvfb() { Stop(); }

int TXvfb::RootWidth() const {
  int Width = 0;
  for (const TScreenSize& Screen : FScreens) Width += Screen.Width;
  return Width;
}

int TXvfb::RootHeight() const {
  int Height = 0;
  for (const TScreenSize& Screen : FScreens) Height = std::max(Height, Screen.Height);
  return Height;
}

void TXvfb::Start() {
  int Pipe[2];
  if (pipe2(Pipe, O_CLOEXEC) != 0) {
    FError = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  std::vector<std::string> Args = {"Xvfb", "-displayfd", std::to_string(Pipe[1]), "-nolisten",
                                   "tcp", "-noreset"};
  // Xvfb's own +xinerama puts every screen at (0, 0); one root holding all
  // the screens, cut into RandR monitors, gives a real side-by-side layout
  // (and Xinerama queries answer with those monitors too).
  Args.push_back("+xinerama");
  Args.push_back("-screen");
  Args.push_back("0");
  Args.push_back(std::to_string(RootWidth()) + "x" + std::to_string(RootHeight()) + "x24");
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
    // The server must not outlive a crashed test.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != Parent) _exit(127);
    fcntl(Pipe[1], F_SETFD, 0);
    const int Null = open("/dev/null", O_WRONLY);
    if (Null >= 0) {
      dup2(Null, STDOUT_FILENO);
      dup2(Null, STDERR_FILENO);
    }
    execvp("Xvfb", Argv.data());
    _exit(127);
  }
  FPid = Pid;
  close(Pipe[1]);

  // The server writes its display number and a newline once it accepts clients.
  std::string Number;
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
  bool Done = false;
  while (!Done) {
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          Deadline - std::chrono::steady_clock::now())
                          .count();
    if (Left <= 0) {
      FError = "Xvfb did not report a display within the time-out";
      break;
    }
    pollfd Fd{Pipe[0], POLLIN, 0};
    const int Ready = poll(&Fd, 1, static_cast<int>(Left));
    if (Ready < 0 && errno == EINTR) continue;
    if (Ready <= 0) continue;
    char Buffer[32];
    const ssize_t Got = read(Pipe[0], Buffer, sizeof Buffer);
    if (Got < 0 && errno == EINTR) continue;
    if (Got <= 0) {
      FError = "Xvfb exited before it reported a display (is it installed?)";
      break;
    }
    for (ssize_t I = 0; I < Got; ++I) {
      if (Buffer[I] == '\n') {
        Done = true;
        break;
      }
      Number.push_back(Buffer[I]);
    }
  }
  close(Pipe[0]);
  if (Done && !Number.empty()) {
    FDisplay = ":" + Number;
    if (FScreens.size() > 1 && !SetMonitors()) {
      FError = "could not set the RandR monitors";
      Stop();
    }
  } else {
    if (FError.empty()) FError = "Xvfb reported no display number";
    Stop();
  }
}

bool TXvfb::SetMonitors() {
  ::Display* Dpy = XOpenDisplay(FDisplay.c_str());
  if (!Dpy) return false;
  const Window Root = DefaultRootWindow(Dpy);
  int EventBase, ErrorBase;
  bool Ok = XRRQueryExtension(Dpy, &EventBase, &ErrorBase);
  XRRScreenResources* Resources = Ok ? XRRGetScreenResources(Dpy, Root) : nullptr;
  Ok = Resources && Resources->noutput > 0;
  int Left = 0;
  for (std::size_t I = 0; Ok && I < FScreens.size(); ++I) {
    // The first monitor takes over the server's only output, which hides the
    // automatic monitor spanning the whole root.
    XRRMonitorInfo* Monitor = XRRAllocateMonitor(Dpy, I == 0 ? 1 : 0);
    if (I == 0) Monitor->outputs[0] = Resources->outputs[0];
    const std::string Name = "KIVO-" + std::to_string(I);
    Monitor->name = XInternAtom(Dpy, Name.c_str(), False);
    Monitor->primary = I == 0;
    Monitor->automatic = False;
    Monitor->x = Left;
    Monitor->y = 0;
    Monitor->width = FScreens[I].Width;
    Monitor->height = FScreens[I].Height;
    Monitor->mwidth = FScreens[I].Width * 254 / 960;  // 96 dpi
    Monitor->mheight = FScreens[I].Height * 254 / 960;
    XRRSetMonitor(Dpy, Root, Monitor);
    XRRFreeMonitors(Monitor);
    Left += FScreens[I].Width;
  }
  if (Resources) XRRFreeScreenResources(Resources);
  XSync(Dpy, False);
  if (Ok) {
    int Count = 0;
    XRRMonitorInfo* Monitors = XRRGetMonitors(Dpy, Root, False, &Count);
    Ok = Count == static_cast<int>(FScreens.size());
    if (Monitors) XRRFreeMonitors(Monitors);
  }
  XCloseDisplay(Dpy);
  return Ok;
}

void TXvfb::Stop() {
  if (FPid <= 0) return;
  kill(FPid, SIGTERM);
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    const pid_t Done = waitpid(FPid, nullptr, WNOHANG);
    if (Done == FPid || (Done < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() > Deadline) {
      kill(FPid, SIGKILL);
      waitpid(FPid, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  FPid = -1;
  FDisplay.clear();
}
