// The built program replaying a macro from its data folder: started through
// its start hotkey under a private Xvfb, its moves and clicks seen by an
// independent X client, stopped by its stop hotkey or by SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

#include "support/TProgramUnderTest.h"
#include "support/TXKeyboard.h"
#include "support/TXWatcher.h"
#include "support/TXvfb.h"
#include "support/TempAppData.h"

namespace {

constexpr int StartTimeoutMs = 20000;

// Sorted by file name, the library lists "a_other" first and "b_chosen"
// second. The other one clicks the right button, so playing it would show.
const char OtherMacro[] =
    "\xEF\xBB\xBFName=Other\r\nDurationMs=100\r\n"
    "E=50|0|700|500|-1\r\nE=80|1|700|500|1\r\nE=100|2|700|500|1\r\n";
const char ChosenMacro[] =
    "\xEF\xBB\xBFName=Chosen\r\nDurationMs=300\r\n"
    "E=50|0|150|140|-1\r\n"
    "E=100|1|150|140|0\r\n"
    "E=130|2|150|140|0\r\n"
    "E=200|0|320|230|-1\r\n"
    "E=250|1|320|230|0\r\n"
    "E=300|2|320|230|0\r\n";
constexpr int ChosenRunMs = 300;

struct TPress {
  int Button;
  int X;
  int Y;
  bool operator==(const TPress&) const = default;
};

void PrintTo(const TPress& APress, std::ostream* AOut) {
  *AOut << "{button " << APress.Button << " at (" << APress.X << ", " << APress.Y << ")}";
}

class TMacroE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FXvfb.IsRunning()) << FXvfb.Error();
    ASSERT_FALSE(FAppData.Base().isEmpty());
    FAppData.Write(QStringLiteral("Macros/a_other.kivomac"), QByteArray(OtherMacro));
    FAppData.Write(QStringLiteral("Macros/b_chosen.kivomac"), QByteArray(ChosenMacro));
  }

  void WriteSettings(bool AUntilStopped, int ACount) {
    FAppData.Write(QStringLiteral("settings.ini"),
                   QStringLiteral("[Target]\r\nmode=2\r\n"
                                  "[Repeat]\r\nuntilStopped=%1\r\ncount=%2\r\n"
                                  "[Macros]\r\nselected=1\r\n")
                       .arg(AUntilStopped ? 1 : 0)
                       .arg(ACount)
                       .toUtf8());
  }

  // Starts the program and maps the watcher over its window.
  void StartProgram() {
    FKeyboard = std::make_unique<TXKeyboard>(FXvfb.Display());
    ASSERT_TRUE(FKeyboard->IsOpen());
    auto Env = TProgramUnderTest::IsolatedEnvironment(FAppData.Base().toStdString());
    Env["DISPLAY"] = FXvfb.Display();
    const std::string Executable =
        TProgramUnderTest::OfflineCopy(KIVO_EXECUTABLE, FAppData.Base().toStdString() + "/bin");
    ASSERT_FALSE(Executable.empty());
    ASSERT_TRUE(FProgram.Start(Executable, Env));
    ASSERT_TRUE(FProgram.WaitForWindow(FXvfb.Display(), StartTimeoutMs))
        << "no window of the program appeared; its output:\n"
        << FProgram.Output();
    FWatcher = std::make_unique<TXWatcher>(FXvfb.Display());
    ASSERT_TRUE(FWatcher->IsReady());
  }

  std::vector<TPress> Presses() const {
    std::vector<TPress> Result;
    for (const TXPointerEvent& Event : FWatcher->Events())
      if (Event.Kind == TXEventKind::xekPress)
        Result.push_back({Event.Button, Event.RootX, Event.RootY});
    return Result;
  }

  // Pumps the watcher until ACount presses have come or the time-out.
  void WaitForPresses(std::size_t ACount, int ATimeoutMs) {
    for (int Waited = 0; Waited < ATimeoutMs && FWatcher->Count(TXEventKind::xekPress) < ACount;
         Waited += 50)
      FWatcher->PumpFor(50);
  }

  void ExpectCleanExitOnSigterm() {
    ASSERT_TRUE(FProgram.Signal(SIGTERM));
    ASSERT_TRUE(FProgram.WaitForExit(15000)) << "still running 15 s after SIGTERM";
    EXPECT_TRUE(FProgram.Exited()) << "ended by signal " << FProgram.TermSignal() << "\n"
                                   << FProgram.Output();
    EXPECT_EQ(FProgram.ExitCode(), 0) << FProgram.Output();
  }

  TXvfb FXvfb;
  TTempAppData FAppData;
  TProgramUnderTest FProgram;
  std::unique_ptr<TXWatcher> FWatcher;
  std::unique_ptr<TXKeyboard> FKeyboard;
};

TEST_F(TMacroE2E, StartHotkeyReplaysTheSelectedMacroTheRepeatCount) {
  constexpr int Runs = 3;
  WriteSettings(false, Runs);
  StartProgram();
  ASSERT_TRUE(FKeyboard->Tap("s", {"Control_L", "Shift_L"}));

  WaitForPresses(2 * Runs, 15000);
  // A run past the count would show within two more runs' time.
  FWatcher->PumpFor(2 * ChosenRunMs + 300);

  std::vector<TPress> Expected;
  for (int Run = 0; Run < Runs; ++Run) {
    Expected.push_back({1, 150, 140});
    Expected.push_back({1, 320, 230});
  }
  EXPECT_EQ(Presses(), Expected) << FProgram.Output();
  EXPECT_EQ(FWatcher->Count(TXEventKind::xekRelease, 1), std::size_t(2 * Runs));
  EXPECT_EQ(FWatcher->Count(TXEventKind::xekPress, 3), 0u);

  // The pauses are kept: the last press of the last run comes about the
  // recorded time after the first press of the first (the slack covers a
  // busy machine delaying the watcher's receipt of the first press).
  std::vector<std::int64_t> PressUs;
  for (const TXPointerEvent& Event : FWatcher->Events())
    if (Event.Kind == TXEventKind::xekPress) PressUs.push_back(Event.ReceivedUs);
  if (PressUs.size() == Expected.size()) {
    EXPECT_GE(PressUs.back() - PressUs.front(),
              std::int64_t((Runs - 1) * ChosenRunMs + 150) * 1000 - 50000);
  }

  ExpectCleanExitOnSigterm();
}

TEST_F(TMacroE2E, StopHotkeyEndsAnEndlessPlaybackBetweenEvents) {
  WriteSettings(true, 1);
  StartProgram();
  ASSERT_TRUE(FKeyboard->Tap("s", {"Control_L", "Shift_L"}));
  WaitForPresses(4, 15000);
  ASSERT_GE(FWatcher->Count(TXEventKind::xekPress), 4u) << FProgram.Output();

  ASSERT_TRUE(FKeyboard->Tap("x", {"Control_L", "Shift_L"}));
  // The stop is seen before the next event at the latest.
  FWatcher->PumpFor(ChosenRunMs);
  const std::size_t AtStop = FWatcher->Count(TXEventKind::xekPress);
  FWatcher->PumpFor(4 * ChosenRunMs);
  EXPECT_EQ(FWatcher->Count(TXEventKind::xekPress), AtStop) << "playback went on after the stop";
  // A stop between a press and its release leaves no button down.
  EXPECT_EQ(FWatcher->Count(TXEventKind::xekRelease, 1), FWatcher->Count(TXEventKind::xekPress, 1));
  for (const TPress& Press : Presses()) EXPECT_EQ(Press.Button, 1);

  ExpectCleanExitOnSigterm();
}

}  // namespace
