/*
 * Runs an Xvfb process and, for several screens, divides its root window into RandR monitors. The
 * constructor does it all through Start, which sets FPid and FDisplay or fills FError; a failure
 * after the launch goes through Stop, which clears FDisplay again. Stop asks the server to end and
 * falls back to SIGKILL, while Kill uses SIGKILL at once. Both reset FPid to -1, so a later call
 * of either does nothing.
 */
#include "support/TXvfb.h"

#include "support/TReportingDaemon.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <signal.h>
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

// The tallest screen sets the height: 1280x1024 beside 800x600 gives a root of 2080x1024.
int TXvfb::RootHeight() const {
  int Height = 0;
  for (const TScreenSize& Screen : FScreens) Height = std::max(Height, Screen.Height);
  return Height;
}

void TXvfb::Start() {
  // Xvfb's own +xinerama puts every screen at (0, 0); one root holding all
  // the screens, cut into RandR monitors, gives a real side-by-side layout
  // (and Xinerama queries answer with those monitors too). The server writes
  // its display number once it accepts clients.
  const std::string Screen = std::to_string(RootWidth()) + "x" + std::to_string(RootHeight()) + "x24";
  const TDaemonStart Started = StartReportingDaemon(
      [&Screen](int AFd) {
        // With -displayfd the server picks a free display number and writes it to AFd. Without
        // -noreset it would reset when its last client leaves, as happens when SetMonitors closes
        // its connection.
        return std::vector<std::string>{"Xvfb",     "-displayfd", std::to_string(AFd),
                                        "-nolisten", "tcp",       "-noreset",
                                        "+xinerama", "-screen",   "0",
                                        Screen};
      },
      StartTimeoutMs);
  FPid = Started.Pid;
  // A process may exist without having reported a number, so Stop has to end it here.
  if (FPid <= 0 || Started.FirstLine.empty()) {
    FError = Started.Error.empty() ? "Xvfb reported no display number" : Started.Error;
    Stop();
    return;
  }
  FDisplay = ":" + Started.FirstLine;
  if (FScreens.size() > 1 && !SetMonitors()) {
    FError = "could not set the RandR monitors";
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
    // An inch is 25.4 mm, so this is pixels * 25.4 / 96 in integers: 1280 * 254 / 960 gives 338
    // mm.
    Monitor->mwidth = FScreens[I].Width * 254 / 960;  // 96 dpi
    Monitor->mheight = FScreens[I].Height * 254 / 960;
    XRRSetMonitor(Dpy, Root, Monitor);
    XRRFreeMonitors(Monitor);
    Left += FScreens[I].Width;
  }
  if (Resources) XRRFreeScreenResources(Resources);
  XSync(Dpy, False);
  // XRRSetMonitor returns no status, so the monitors are counted back; a leftover automatic one
  // would also make the count differ.
  if (Ok) {
    int Count = 0;
    XRRMonitorInfo* Monitors = XRRGetMonitors(Dpy, Root, False, &Count);
    Ok = Count == static_cast<int>(FScreens.size());
    if (Monitors) XRRFreeMonitors(Monitors);
  }
  XCloseDisplay(Dpy);
  return Ok;
}

void TXvfb::Kill() {
  if (FPid <= 0) return;
  kill(FPid, SIGKILL);
  // Reaps the child, so no zombie stays and the files below are removed only once the server is
  // gone.
  waitpid(FPid, nullptr, 0);
  FPid = -1;
  // Drops the colon: ":99" gives "99", hence /tmp/.X99-lock and /tmp/.X11-unix/X99.
  const std::string Number = FDisplay.substr(1);
  unlink(("/tmp/.X" + Number + "-lock").c_str());
  unlink(("/tmp/.X11-unix/X" + Number).c_str());
  FDisplay.clear();
}

void TXvfb::Stop() {
  if (FPid <= 0) return;
  // SIGTERM lets the server remove its own lock file and socket, which is why only Kill unlinks
  // them.
  kill(FPid, SIGTERM);
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    const pid_t Done = waitpid(FPid, nullptr, WNOHANG);
    // A result of 0 means the server still runs; an error other than EINTR means there is no child
    // left to wait for.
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
