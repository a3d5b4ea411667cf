// Click timing of the real program on the Wayland backend, seen from
// outside: the built executable under a private headless sway (with
// XWayland, which carries its window and start hotkey), clicking through the
// virtual pointer with a repeat count and an interval of 1, 10 and 100 ms
// from its settings file, each press stamped on receipt by the independent
// Wayland watcher. The rows match bench_click_timing_xvfb's, which
// scripts/bench.sh runs in the same session. Prints figures; judges nothing.
#include <signal.h>

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ClickFigures.h"
#include "support/TXKeyboard.h"
#include "support/wayland/TWaylandProgram.h"

namespace {

constexpr int TargetX = 200;
constexpr int TargetY = 150;

void MeasureProgram(const TRun& ARun) {
  TWaylandProgram Session(true);
  const QByteArray Settings = QStringLiteral(
                                  "[Target]\nmode=1\n[Coords]\nx=%1\ny=%2\n"
                                  "[Repeat]\nuntilStopped=0\ncount=%3\n"
                                  "[Interval]\nh=0\nm=0\ns=0\nms=%4\n")
                                  .arg(TargetX)
                                  .arg(TargetY)
                                  .arg(ARun.Clicks)
                                  .arg(ARun.IntervalMs)
                                  .toUtf8();
  if (!Session.IsReady() || !Session.StartProgram(Settings) ||
      !Session.Program().WaitForWindow(Session.Sway().XDisplay(), 20000)) {
    std::printf("kivo-autoclicker did not start under sway: %s\n%s\n", Session.Error().c_str(),
                Session.Program().Output().c_str());
    return;
  }
  TXKeyboard Keyboard(Session.Sway().XDisplay());
  if (!Keyboard.IsOpen()) {
    std::printf("no connection to XWayland for the start hotkey\n");
    return;
  }
  const std::size_t From = Session.Watcher().Count();
  const std::int64_t CpuStart = Session.Program().CpuTimeUs();
  Keyboard.Tap("s", {"Control_L", "Shift_L"});
  Session.WaitForPresses(std::size_t(ARun.Clicks), 3000 + 2 * ARun.Clicks * ARun.IntervalMs);
  const std::int64_t CpuEnd = Session.Program().CpuTimeUs();
  std::vector<std::int64_t> Times;
  for (const TWlPointerEvent& Event : Session.Watcher().EventsFrom(From))
    if (Event.Kind == TWlEventKind::wekButton && Event.Pressed) Times.push_back(Event.ReceivedUs);
  TFigures Figures = AnalysePresses(Times, ARun.IntervalMs);
  if (Figures.Clicks > 0)
    Figures.CpuPer1000Ms = (CpuEnd - CpuStart) / 1000.0 / Figures.Clicks * 1000;
  PrintRow("kivo (wayland)", ARun.IntervalMs, ARun.Clicks, Figures);
  PrintFirstLateness(Times, ARun.IntervalMs);
  if (Figures.Clicks == 0)
    std::printf("no clicks; the program said:\n%s\n", Session.Program().Output().c_str());
  Session.Program().Signal(SIGTERM);
  Session.Program().WaitForExit(10000);
}

}  // namespace

// Arguments: the intervals to run (1, 10, 100); all of them by default.
int main(int AArgc, char** AArgv) {
  const std::vector<TRun> Selected = SelectRuns(AArgc, AArgv);
  std::printf(
      "Click timing under headless sway, the Wayland backend's presses stamped on receipt by the "
      "Wayland watcher\n");
  PrintHeader();
  for (const TRun& Run : Selected) MeasureProgram(Run);
  return 0;
}
