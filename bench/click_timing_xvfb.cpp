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
// --no-xdotool and --no-idle leave those parts out.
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

struct TRun {
  int IntervalMs;
  int Clicks;
};
// Five to twenty seconds of clicking each; enough intervals that the p99
// is not simply the worst one.
constexpr TRun Runs[] = {{1, 5000}, {10, 1000}, {100, 200}};

struct TFigures {
  std::size_t Clicks = 0;
  double RateFraction = 0;  // achieved rate / requested rate
  double MeanErrorUs = 0;   // mean interval - requested interval
  // Percentiles of |interval - requested|, and the worst one.
  double P50AbsErrorUs = 0;
  double P99AbsErrorUs = 0;
  double P999AbsErrorUs = 0;
  double WorstAbsErrorUs = 0;
  // Clicker CPU time per 1000 clicks: all of it, and user and system time.
  double CpuPer1000Ms = -1;
  double UserPer1000Ms = -1;
  double SystemPer1000Ms = -1;
};

double Percentile(const std::vector<double>& ASorted, int APerThousand) {
  return ASorted[std::min(ASorted.size() - 1, ASorted.size() * std::size_t(APerThousand) / 1000)];
}

TFigures Analyse(const TXWatcher& AWatcher, int AIntervalMs) {
  std::vector<std::int64_t> Times;
  for (const TXPointerEvent& Event : AWatcher.Events())
    if (Event.Kind == TXEventKind::xekPress) Times.push_back(Event.ReceivedUs);
  TFigures Result;
  Result.Clicks = Times.size();
  if (Times.size() < 2) return Result;
  const double Requested = AIntervalMs * 1000.0;
  const double Mean = double(Times.back() - Times.front()) / double(Times.size() - 1);
  Result.RateFraction = Requested / Mean;
  Result.MeanErrorUs = Mean - Requested;
  std::vector<double> Errors;
  for (std::size_t I = 1; I < Times.size(); ++I)
    Errors.push_back(std::fabs(double(Times[I] - Times[I - 1]) - Requested));
  std::sort(Errors.begin(), Errors.end());
  Result.P50AbsErrorUs = Percentile(Errors, 500);
  Result.P99AbsErrorUs = Percentile(Errors, 990);
  Result.P999AbsErrorUs = Percentile(Errors, 999);
  Result.WorstAbsErrorUs = Errors.back();
  return Result;
}

void SetCpu(TFigures& AFigures, std::int64_t ATotalUs, std::int64_t AUserUs,
            std::int64_t ASystemUs) {
  if (AFigures.Clicks == 0) return;
  // µs per click is ms per 1000 clicks.
  const double PerClick = 1.0 / double(AFigures.Clicks);
  if (ATotalUs >= 0) AFigures.CpuPer1000Ms = double(ATotalUs) * PerClick;
  if (AUserUs >= 0 && ASystemUs >= 0) {
    AFigures.UserPer1000Ms = double(AUserUs) * PerClick;
    AFigures.SystemPer1000Ms = double(ASystemUs) * PerClick;
  }
}

void PrintHeader() {
  std::printf("%-24s %6s %13s %8s %19s %7s %7s %7s %7s %8s %7s %7s\n", "clicker", "asked",
              "clicks", "rate", "mean interval err", "p50", "p99", "p99.9", "worst", "CPU/1000",
              "user", "sys");
  std::printf("%-24s %6s %13s %8s %19s %7s %7s %7s %7s %8s %7s %7s\n", "", "", "", "", "",
              "|err|us", "|err|us", "|err|us", "|err|us", "ms", "ms", "ms");
}

void PrintRow(const std::string& AClicker, int AIntervalMs, int ARequested, const TFigures& AF) {
  std::printf("%-24s %3d ms %6zu/%-6d %7.2f%% %+8.1fus %+7.3f%% %7.1f %7.1f %7.1f %7.1f ",
              AClicker.c_str(), AIntervalMs, AF.Clicks, ARequested, AF.RateFraction * 100.0,
              AF.MeanErrorUs, AF.MeanErrorUs / (AIntervalMs * 10.0), AF.P50AbsErrorUs,
              AF.P99AbsErrorUs, AF.P999AbsErrorUs, AF.WorstAbsErrorUs);
  if (AF.CpuPer1000Ms >= 0)
    std::printf("%8.1f", AF.CpuPer1000Ms);
  else
    std::printf("%8s", "-");
  if (AF.UserPer1000Ms >= 0)
    std::printf(" %7.1f %7.1f\n", AF.UserPer1000Ms, AF.SystemPer1000Ms);
  else
    std::printf(" %7s %7s\n", "-", "-");
  std::fflush(stdout);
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
                                               "[Interval]\nh=0\nm=0\ns=0\nms=%4\n")
                                    .arg(TargetX)
                                    .arg(TargetY)
                                    .arg(ARun.Clicks)
                                    .arg(ARun.IntervalMs)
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
      for (const TRun& Run : Runs)
        if (Run.IntervalMs == std::atoi(Argument.c_str())) Selected.push_back(Run);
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
