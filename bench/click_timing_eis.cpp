// Click timing of the real program on the GNOME/KDE backend, seen from the
// desktop's side: the built executable forced to the libei backend, behind
// the fake RemoteDesktop portal on a private bus, clicking at fixed
// coordinates with a repeat count and an interval of 1, 10 and 100 ms, each
// press stamped on receipt by the test EIS server. Started by its remote
// control. The rows match bench_click_timing_xvfb's, which scripts/bench.sh
// runs in the same session. Prints figures; judges nothing.
#include <linux/input-event-codes.h>
#include <signal.h>

#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ClickFigures.h"
#include "eis/TTestDesktop.h"
#include "support/QtApp.h"
#include "support/TProgramUnderTest.h"
#include "support/TempAppData.h"

namespace {

constexpr int TargetX = 217;
constexpr int TargetY = 163;

std::vector<std::int64_t> PressTimes(TTestDesktop& ADesktop) {
  std::vector<std::int64_t> Times;
  for (const TEisRecord& R : ADesktop.Server().Records())
    if (R.Kind == TEisRecordKind::rkButton && R.Button == BTN_LEFT && R.Press)
      Times.push_back(R.ReceivedUs);
  return Times;
}

// A first press that comes late shortens the interval after it by as much:
// that interval's error beside the typical one.
void PrintFirstInterval(const std::vector<std::int64_t>& ATimes, int AIntervalMs) {
  if (ATimes.size() < 3) return;
  std::vector<double> Rest;
  for (std::size_t I = 2; I < ATimes.size(); ++I)
    Rest.push_back(double(ATimes[I] - ATimes[I - 1]) - AIntervalMs * 1000.0);
  std::sort(Rest.begin(), Rest.end());
  const double First = double(ATimes[1] - ATimes[0]) - AIntervalMs * 1000.0;
  std::printf("%-24s first interval %+8.1fus, median of the others %+8.1fus: first press late "
              "by about %.1fus\n",
              "", First, Rest[Rest.size() / 2], Rest[Rest.size() / 2] - First);
}

void MeasureProgram(const TRun& ARun) {
  TTestDesktop Desktop{TFakePortalConfig{}};
  TTempAppData AppData;
  const std::string Executable =
      TProgramUnderTest::OfflineCopy(KIVO_EXECUTABLE, AppData.Base().toStdString() + "/bin");
  auto Env = TProgramUnderTest::IsolatedEnvironment(AppData.Base().toStdString());
  Env["DBUS_SESSION_BUS_ADDRESS"] = Desktop.Address().toStdString();
  Env["DISPLAY"] = std::nullopt;
  Env["WAYLAND_DISPLAY"] = std::nullopt;
  Env["QT_QPA_PLATFORM"] = std::string("offscreen");
  AppData.Write("settings.ini", QStringLiteral("[Target]\r\nmode=1\r\n[Coords]\r\nx=%1\r\ny=%2\r\n"
                                               "[Repeat]\r\nuntilStopped=0\r\ncount=%3\r\n"
                                               "[Interval]\r\nh=0\r\nm=0\r\ns=0\r\nms=%4\r\n")
                                    .arg(TargetX)
                                    .arg(TargetY)
                                    .arg(ARun.Clicks)
                                    .arg(ARun.IntervalMs)
                                    .toUtf8());
  TProgramUnderTest Program;
  if (Executable.empty() || !Program.Start(Executable, Env, {"--backend=eis"})) {
    std::printf("kivo-autoclicker did not start\n");
    return;
  }
  // The instance takes its bus name a moment after it starts.
  int Code = -1;
  for (int Attempt = 0; Attempt < 40 && Code != 0; ++Attempt) {
    TProgramUnderTest Command;
    if (!Command.Start(Executable, Env, {"--toggle"})) break;
    Code = Command.WaitForExit(20000) && Command.Exited() ? Command.ExitCode() : -1;
    if (Code != 0) SpinFor(250);
  }
  const std::int64_t CpuStart = Program.CpuTimeUs();
  SpinUntil([&] { return PressTimes(Desktop).size() >= std::size_t(ARun.Clicks); },
            3000 + 2 * ARun.Clicks * ARun.IntervalMs);
  const std::int64_t CpuEnd = Program.CpuTimeUs();
  TFigures Figures = AnalysePresses(PressTimes(Desktop), ARun.IntervalMs);
  // The consent and the first press fall inside the CPU window; with
  // hundreds of clicks they are a small part of it.
  if (Figures.Clicks > 0) SetCpu(Figures, CpuEnd - CpuStart);
  PrintRow("kivo (eis)", ARun.IntervalMs, ARun.Clicks, Figures);
  PrintFirstInterval(PressTimes(Desktop), ARun.IntervalMs);
  PrintFirstLateness(PressTimes(Desktop), ARun.IntervalMs);
  if (Figures.Clicks == 0) std::printf("no clicks; the program said:\n%s\n", Program.Output().c_str());
  Program.Signal(SIGTERM);
  Program.WaitForExit(10000);
}

}  // namespace

// Arguments: the intervals to run (1, 10, 100); all of them by default.
int main(int AArgc, char** AArgv) {
  EnsureQtApp();
  const std::vector<TRun> Selected = SelectRuns(AArgc, AArgv);
  std::printf(
      "Click timing of the program on the libei backend, its presses stamped on receipt by the "
      "test EIS server\n");
  PrintHeader();
  for (const TRun& Run : Selected) MeasureProgram(Run);
  return 0;
}
