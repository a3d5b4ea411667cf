// Metrics, pointer, clock, window placement and the shell on the running
// system.
#include <windows.h>

#include <QWidget>
#include <vector>

#include "TTestRunner.h"
#include "TestEnvironment.h"
#include "platform/win32/TWin32Clock.h"
#include "platform/win32/TWin32ScreenMetrics.h"
#include "platform/win32/TWin32Shell.h"
#include "platform/win32/TWin32WindowPlacement.h"

// The virtual screen has to equal the display given by --screen in origin as well as size, because
// SetUpTestEnvironment puts that rectangle at 0,0. The work area may be smaller but may not reach
// outside it.
KIVO_TEST(metrics, DisplayAndWindowParts) {
  TWin32ScreenMetrics Metrics;
  const TRect Screen = Metrics.VirtualScreen();
  KIVO_CHECK_EQ(Screen, TestEnvironment().Screen);
  const TRect Work = Metrics.PrimaryWorkArea();
  KIVO_CHECK(Work.Width() > 0 && Work.Height() > 0, Work);
  KIVO_CHECK(Work.Left >= Screen.Left && Work.Top >= Screen.Top && Work.Right <= Screen.Right &&
                 Work.Bottom <= Screen.Bottom,
             Work << " outside " << Screen);
  KIVO_CHECK(Metrics.CaptionHeight() > 0 && Metrics.CaptionHeight() < 100,
             Metrics.CaptionHeight());
  KIVO_CHECK(Metrics.FrameHeight() > 0 && Metrics.FrameHeight() < 50, Metrics.FrameHeight());
}

KIVO_TEST(clock, DeadlinesAreMetNeitherEarlyNorLate) {
  TWin32Clock Clock;
  auto Timer = Clock.CreateTimer();
  for (const int DelayMs : {0, 5, 30, 120}) {
    // A new list for each delay, with OnTimeout set again before StartAt, so that firings of one
    // pass are not counted in the next.
    std::vector<std::int64_t> Fired;
    Timer->OnTimeout = [&] { Fired.push_back(Clock.NowUs()); };
    // The clock counts in microseconds: a delay of 30 gives a deadline 30000 us ahead. A delay of
    // 0 gives a deadline that has already been reached when the timer starts, and it must still
    // fire.
    const std::int64_t Deadline = Clock.NowUs() + DelayMs * 1000;
    Timer->StartAt(Deadline);
    KIVO_CHECK(Timer->IsActive());
    PumpUntil([&] { return !Fired.empty(); }, DelayMs + 1000);
    // Handles messages a little longer so that a second firing of the one-shot would be caught.
    // The check after it also guards the reads of Fired[0].
    PumpFor(40);
    KIVO_REQUIRE(Fired.size() == 1, "delay " << DelayMs << ": fired " << Fired.size());
    KIVO_CHECK(Fired[0] >= Deadline, "delay " << DelayMs << ": " << Deadline - Fired[0] << " us early");
    // Loose: a loaded machine delays Wine; a wrong unit is off by far more.
    KIVO_CHECK(Fired[0] - Deadline < 60000, "delay " << DelayMs << ": " << Fired[0] - Deadline << " us late");
    KIVO_CHECK(!Timer->IsActive());
  }
}

KIVO_TEST(clock, PeriodicTicksKeepTheirRhythmAndStop) {
  TWin32Clock Clock;
  auto Timer = Clock.CreateTimer();
  std::vector<std::int64_t> Ticks;
  Timer->OnTimeout = [&] {
    Ticks.push_back(Clock.NowUs());
    // Stops the timer from inside its own callback. The 100 ms pumped afterwards leave room for
    // about five more ticks if the stop had no effect.
    if (Ticks.size() == 10) Timer->Stop();
  };
  const std::uint32_t StartTick = Clock.GetTickCount();
  const std::int64_t Start = Clock.NowUs();
  Timer->Start(20);
  PumpUntil([&] { return Ticks.size() >= 10; }, 2000);
  PumpFor(100);
  KIVO_REQUIRE(Ticks.size() == 10, "ticks " << Ticks.size());
  for (size_t I = 0; I < Ticks.size(); ++I)
    KIVO_CHECK(Ticks[I] >= Start + std::int64_t(I + 1) * 20000, "tick " << I << " early");
  // Latency does not add up over the ticks.
  KIVO_CHECK(Ticks.back() - Start < 200000 + 60000, "tenth tick at " << Ticks.back() - Start);
  // GetTickCount runs at the same speed as the deadline clock.
  const std::int64_t ElapsedUs = Clock.NowUs() - Start;
  // Subtracting in 32 bits gives the right distance even when the tick count wraps to zero between
  // the two readings.
  const std::int64_t ElapsedTicks = std::uint32_t(Clock.GetTickCount() - StartTick);
  KIVO_CHECK(std::abs(ElapsedTicks * 1000 - ElapsedUs) < 20000,
             ElapsedTicks << " ms against " << ElapsedUs << " us");
  // A new start replaces the periodic timer with a one-shot.
  Ticks.clear();
  Timer->Start(10);
  // If the 10 ms period survived this call, the 150 ms below would collect several ticks instead
  // of one.
  Timer->StartAt(Clock.NowUs() + 30000);
  PumpFor(150);
  KIVO_CHECK_EQ(Ticks.size(), size_t(1));
}

KIVO_TEST(placement, TopMostOnAndOffAndToTheFront) {
  QWidget Window;
  // Clear of the watchers' areas, whose clicks it would take when top-most.
  Window.setGeometry(880, 620, 120, 100);
  Window.show();
  PumpFor(200);
  const HWND Handle = reinterpret_cast<HWND>(Window.winId());
  TWin32WindowPlacement Placement;
  // Asks the system for the style on every call, so the checks see the real window and not what Qt
  // remembers about it.
  auto IsTopMost = [&] { return (GetWindowLongPtrW(Handle, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
  KIVO_CHECK(!IsTopMost());
  Placement.SetTopMost(&Window, true);
  KIVO_CHECK(IsTopMost());
  Placement.SetTopMost(&Window, false);
  KIVO_CHECK(!IsTopMost());
  QWidget Other;
  Other.setGeometry(880, 500, 120, 100);
  Other.show();
  PumpFor(200);
  Placement.BringToFront(&Window);
  PumpFor(100);
  KIVO_CHECK(GetForegroundWindow() == Handle);
  // A minimised window has to be restored as well as raised, hence the separate check with
  // IsIconic.
  Window.showMinimized();
  PumpFor(200);
  Placement.BringToFront(&Window);
  PumpFor(100);
  KIVO_CHECK(!IsIconic(Handle), "still minimised");
}

KIVO_TEST(shell, LaunchesFilesThatExist) {
  TWin32Shell Shell;
  const QString Missing = QString::fromStdWString(TestEnvironment().WorkFolder) + "\\missing.exe";
  KIVO_CHECK(!Shell.LaunchFile(Missing));
  // The watcher without arguments only prints its usage and ends.
  KIVO_CHECK(Shell.LaunchFile(QString::fromStdWString(TestEnvironment().WatcherExe)));
}
