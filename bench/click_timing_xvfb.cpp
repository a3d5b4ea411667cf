// Click timing of the real program, seen from outside: the built executable
// under a private Xvfb, started through its start hotkey with a repeat count
// and an interval of 1, 10 and 100 ms from its settings file, each press
// stamped on receipt by an independent X client. xdotool clicking at the
// same delays in the same server is the reference. Also the program's CPU
// time per 1000 clicks (user and system) and while idle. Prints figures;
// judges nothing.
//
// Arguments: the intervals to run (1, 10, 100; all by default);
// --program=PATH measures another build of the program (an older one, for a
// before-and-after in one run) and --label=NAME names it; --repaint makes
// the program's window repaint 60 times a second while it clicks (an expose
// of the whole window, as a compositor or an overlapping window causes);
// --no-xdotool and --no-idle leave those parts out. Each run is measured
// twice: with the failsafe's watch of the real mouse (the default) and
// without it ("no-watch").
#include <signal.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ClickFigures.h"
#include "support/TProgramUnderTest.h"
#include "support/TXKeyboard.h"
#include "support/TXTopLevels.h"
#include "support/TXWatcher.h"
#include "support/TXvfb.h"
#include "support/TempAppData.h"

// X11 last: its macros (None, Bool, Status) break Qt headers.
#include <X11/Xlib.h>

namespace {

constexpr int TargetX = 200;
constexpr int TargetY = 150;
constexpr int IdleSeconds = 5;

std::vector<std::int64_t> PressTimes(const TXWatcher& AWatcher) {
  std::vector<std::int64_t> Times;
  for (const TXPointerEvent& Event : AWatcher.Events())
    if (Event.Kind == TXEventKind::xekPress) Times.push_back(Event.ReceivedUs);
  return Times;
}

TFigures Analyse(const TXWatcher& AWatcher, int AIntervalMs) {
  return AnalysePresses(PressTimes(AWatcher), AIntervalMs);
}

// Makes every top-level window of APid repaint, as an expose of the whole
// window does.
class TRepainter {
 public:
  TRepainter(const std::string& ADisplay, pid_t APid) : FDisplay(XOpenDisplay(ADisplay.c_str())) {
    if (!FDisplay) return;
    for (const TXTopLevel& Window : TopLevelWindows(FDisplay))
      if (Window.Pid == APid && Window.Viewable) FWindows.push_back(Window.Id);
  }
  ~TRepainter() {
    if (FDisplay) XCloseDisplay(FDisplay);
  }
  TRepainter(const TRepainter&) = delete;
  TRepainter& operator=(const TRepainter&) = delete;
  std::size_t WindowCount() const { return FWindows.size(); }
  void Repaint() {
    for (const unsigned long Window : FWindows) XClearArea(FDisplay, Window, 0, 0, 0, 0, True);
    if (FDisplay) XFlush(FDisplay);
  }

 private:
  Display* FDisplay;
  std::vector<unsigned long> FWindows;
};

// Pumps until ACount presses have come, or nothing has come for a while.
// With ARepainter, the program's window repaints every 16 ms meanwhile.
void CollectPresses(TXWatcher& AWatcher, std::size_t ACount, int AIntervalMs,
                    TRepainter* ARepainter = nullptr) {
  constexpr int StepMs = 16;
  const int QuietLimitMs = 3000 + 5 * AIntervalMs;
  std::size_t Seen = 0;
  int QuietMs = 0;
  while (AWatcher.Count(TXEventKind::xekPress) < ACount && QuietMs < QuietLimitMs) {
    if (ARepainter) ARepainter->Repaint();
    AWatcher.PumpFor(StepMs);
    const std::size_t Now = AWatcher.Count(TXEventKind::xekPress);
    QuietMs = Now == Seen ? QuietMs + StepMs : 0;
    Seen = Now;
  }
}

struct TSetup {
  std::string Program = KIVO_EXECUTABLE;
  std::string Label = "kivo-autoclicker";
  bool Repaint = false;
  bool Xdotool = true;
  bool Idle = true;
  bool WatchMouse = true;  // the failsafe's watch of the real mouse
};

std::string FindInPath(const std::string& AName) {
  const char* Path = std::getenv("PATH");
  std::string Dirs = Path ? Path : "/usr/bin:/bin";
  std::size_t Start = 0;
  while (Start <= Dirs.size()) {
    const std::size_t End = std::min(Dirs.find(':', Start), Dirs.size());
    const std::string Candidate = Dirs.substr(Start, End - Start) + "/" + AName;
    if (access(Candidate.c_str(), X_OK) == 0) return Candidate;
    Start = End + 1;
  }
  return {};
}

// One session of the program: Ctrl+Shift+S, then ARun.Clicks clicks.
// With AIdleUs, measures only the CPU time the program takes while idle.
void MeasureProgram(const TXvfb& AXvfb, const TSetup& ASetup, const TRun& ARun,
                    std::int64_t* AIdleUs = nullptr) {
  TTempAppData AppData;
  AppData.Write("settings.ini", QStringLiteral("[Target]\nmode=1\n[Coords]\nx=%1\ny=%2\n"
                                               "[Repeat]\nuntilStopped=0\ncount=%3\n"
                                               "[Interval]\nh=0\nm=0\ns=0\nms=%4\n"
                                               "[Failsafe]\nmouseMoved=%5\n")
                                    .arg(TargetX)
                                    .arg(TargetY)
                                    .arg(ARun.Clicks)
                                    .arg(ARun.IntervalMs)
                                    .arg(ASetup.WatchMouse ? 1 : 0)
                                    .toUtf8());
  auto Env = TProgramUnderTest::IsolatedEnvironment(AppData.Base().toStdString());
  Env["DISPLAY"] = AXvfb.Display();
  const std::string Executable =
      TProgramUnderTest::OfflineCopy(ASetup.Program, AppData.Base().toStdString() + "/bin");
  TProgramUnderTest Program;
  if (Executable.empty() || !Program.Start(Executable, Env) || !Program.WaitForWindow(AXvfb.Display(), 20000)) {
    std::printf("kivo-autoclicker did not start:\n%s\n", Program.Output().c_str());
    return;
  }
  if (AIdleUs) {
    // Let start-up settle before the idle figure.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::int64_t Before = Program.CpuTimeUs();
    std::this_thread::sleep_for(std::chrono::seconds(IdleSeconds));
    *AIdleUs = Program.CpuTimeUs() - Before;
    Program.Signal(SIGTERM);
    Program.WaitForExit(10000);
    return;
  }
  TXWatcher Watcher(AXvfb.Display());
  TXKeyboard Keyboard(AXvfb.Display());
  if (!Watcher.IsReady() || !Keyboard.IsOpen()) {
    std::printf("no X connection for the watcher\n");
    return;
  }
  std::unique_ptr<TRepainter> Repainter;
  if (ASetup.Repaint) {
    Repainter = std::make_unique<TRepainter>(AXvfb.Display(), Program.Pid());
    if (Repainter->WindowCount() == 0) std::printf("no window of the program to repaint\n");
  }
  std::int64_t UserStart = -1, SystemStart = -1, UserEnd = -1, SystemEnd = -1;
  const std::int64_t CpuStart = Program.CpuTimeUs();
  Program.CpuSplitUs(UserStart, SystemStart);
  Keyboard.Tap("s", {"Control_L", "Shift_L"});
  CollectPresses(Watcher, std::size_t(ARun.Clicks), ARun.IntervalMs, Repainter.get());
  const std::int64_t CpuEnd = Program.CpuTimeUs();
  Program.CpuSplitUs(UserEnd, SystemEnd);
  TFigures Figures = Analyse(Watcher, ARun.IntervalMs);
  SetCpu(Figures, CpuEnd - CpuStart, UserStart < 0 ? -1 : UserEnd - UserStart,
         SystemStart < 0 ? -1 : SystemEnd - SystemStart);
  PrintRow(ASetup.Label + (ASetup.Repaint ? " +paint" : ""), ARun.IntervalMs, ARun.Clicks,
           Figures);
  PrintFirstLateness(PressTimes(Watcher), ARun.IntervalMs);
  if (Figures.Clicks == 0)
    std::printf("no clicks; the program said:\n%s\n", Program.Output().c_str());
  Program.Signal(SIGTERM);
  Program.WaitForExit(10000);
}

void MeasureXdotool(const TXvfb& AXvfb, const std::string& AXdotool, const TRun& ARun) {
  TXWatcher Watcher(AXvfb.Display());
  if (!Watcher.IsReady()) return;
  TProgramUnderTest Xdotool;
  const std::vector<std::string> Args = {"mousemove",
                                         std::to_string(TargetX),
                                         std::to_string(TargetY),
                                         "click",
                                         "--repeat",
                                         std::to_string(ARun.Clicks),
                                         "--delay",
                                         std::to_string(ARun.IntervalMs),
                                         "1"};
  if (!Xdotool.Start(AXdotool, {{"DISPLAY", AXvfb.Display()}}, Args)) {
    std::printf("xdotool did not start\n");
    return;
  }
  CollectPresses(Watcher, std::size_t(ARun.Clicks), ARun.IntervalMs);
  Xdotool.WaitForExit(10000);
  TFigures Figures = Analyse(Watcher, ARun.IntervalMs);
  std::int64_t UserUs = -1, SystemUs = -1;
  Xdotool.CpuSplitUs(UserUs, SystemUs);
  SetCpu(Figures, Xdotool.CpuTimeUs(), UserUs, SystemUs);
  PrintRow("xdotool", ARun.IntervalMs, ARun.Clicks, Figures);
  PrintFirstLateness(PressTimes(Watcher), ARun.IntervalMs);
}

}  // namespace

int main(int AArgc, char** AArgv) {
  TSetup Setup;
  std::vector<TRun> Selected;
  for (int I = 1; I < AArgc; ++I) {
    const std::string Argument = AArgv[I];
    if (Argument.rfind("--program=", 0) == 0) {
      Setup.Program = Argument.substr(10);
      Setup.Label = "kivo (other build)";
    } else if (Argument.rfind("--label=", 0) == 0) {
      Setup.Label = Argument.substr(8);
    } else if (Argument == "--repaint") {
      Setup.Repaint = true;
    } else if (Argument == "--no-xdotool") {
      Setup.Xdotool = false;
    } else if (Argument == "--no-idle") {
      Setup.Idle = false;
    } else {
      if (const TRun* Run = RunOfArgument(Argument.c_str())) Selected.push_back(*Run);
    }
  }
  if (Selected.empty()) Selected.assign(std::begin(Runs), std::end(Runs));
  const std::string Xdotool = FindInPath("xdotool");
  TXvfb Xvfb;
  if (!Xvfb.IsRunning()) {
    std::printf("Xvfb did not start: %s\n", Xvfb.Error().c_str());
    return 1;
  }
  std::printf("Click timing under Xvfb %s, presses stamped on receipt by an independent client\n",
              Xvfb.Display().c_str());
  PrintHeader();
  for (const TRun& Run : Selected) MeasureProgram(Xvfb, Setup, Run);
  // The failsafe watches the real mouse by default; its cost beside.
  TSetup Unwatched = Setup;
  Unwatched.WatchMouse = false;
  Unwatched.Label += " no-watch";
  for (const TRun& Run : Selected) MeasureProgram(Xvfb, Unwatched, Run);
  for (const TRun& Run : Selected) {
    if (!Setup.Xdotool) break;
    if (Xdotool.empty()) {
      std::printf("xdotool not found: no reference\n");
      break;
    }
    MeasureXdotool(Xvfb, Xdotool, Run);
  }
  if (!Setup.Idle) return 0;
  std::int64_t IdleUs = -1;
  MeasureProgram(Xvfb, Setup, Selected.front(), &IdleUs);
  if (IdleUs >= 0)
    std::printf("\n%s idle CPU over %d s: %.2f ms (%.3f %% of one core)\n", Setup.Label.c_str(),
                IdleSeconds, IdleUs / 1000.0, IdleUs / (IdleSeconds * 1e6) * 100.0);
  return 0;
}
